/*
 * Turns a model file on disk into ModelData by way of Assimp. Read checks that the file exists,
 * imports it, then walks the imported meshes and gathers those with the same material into one
 * part. MakePart fills a part's name, colours and texture when its material first turns up, and
 * AddMesh then appends geometry to it. Positions, normals and winding are converted to the game's
 * axes on the way in.
 */
#include <assimp/material.h>
#include <assimp/mesh.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <stb_image.h>

#include <assimp/Importer.hpp>
#include <string>

#include "engine/Log.h"
#include "engine/render/ModelFile.h"

namespace engine {
namespace {

// PreTransformVertices bakes the node transforms into the vertices, which lets Read loop over the
// scene's meshes without walking the node tree. GenNormals fills in normals only for meshes that
// came without them.
constexpr unsigned kImportSteps = aiProcess_Triangulate | aiProcess_GenNormals |
                                  aiProcess_PreTransformVertices | aiProcess_ValidateDataStructure;

// glTF's right-handed axes face the model along +z with +x on its left; ours put +x right.
glm::vec3 GameAxes(const aiVector3D& v) { return {-v.x, v.y, v.z}; }

// Assimp marks a compressed picture, such as a PNG, by a height of 0 and then keeps its byte count
// in mWidth. Other embedded textures leave `pixels` null and give nullopt.
std::optional<RgbaImage> Decoded(const aiTexture& texture) {
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = nullptr;
  if (texture.mHeight == 0) {
    pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(texture.pcData),
                                   static_cast<int>(texture.mWidth), &width, &height, &channels, 4);
  }
  if (!pixels) return std::nullopt;
  RgbaImage image{width, height, {}};
  // Asking stb for 4 channels fixes the size whatever the source held: 2 by 2 pixels take 16
  // bytes. The pixels are copied because stb's buffer has to be freed.
  image.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(pixels);
  return image;
}

// The material's base colour texture: embedded in the file, or a picture beside it.
std::optional<RgbaImage> Texture(const aiScene& scene, const aiMaterial& material,
                                 const std::filesystem::path& file) {
  aiString path;
  if (material.GetTexture(aiTextureType_BASE_COLOR, 0, &path) != aiReturn_SUCCESS &&
      material.GetTexture(aiTextureType_DIFFUSE, 0, &path) != aiReturn_SUCCESS)
    return std::nullopt;
  if (const aiTexture* embedded = scene.GetEmbeddedTexture(path.C_Str())) {
    auto image = Decoded(*embedded);
    if (!image) Log::Warning("Model '" + file.string() + "': an embedded texture cannot be read");
    return image;
  }
  // A model only reaches pictures in its own folder.
  const std::filesystem::path relative = std::filesystem::path(path.C_Str()).lexically_normal();
  // Normalising leaves a climb out of the folder at the front, so looking at the first element is
  // enough: "a/../skin.png" becomes "skin.png" and passes, "a/../../skin.png" becomes
  // "../skin.png" and is refused.
  if (relative.is_absolute() || relative.empty() || *relative.begin() == "..") {
    Log::Warning("Model '" + file.string() + "': a texture outside its folder is ignored");
    return std::nullopt;
  }
  return PngFile::Read(file.parent_path() / relative);
}

ModelPart MakePart(const aiScene& scene, const aiMaterial& material,
                   const std::filesystem::path& file) {
  ModelPart part;
  aiString name;
  if (material.Get(AI_MATKEY_NAME, name) == aiReturn_SUCCESS) part.material = name.C_Str();
  // White stays when the material has neither a base colour nor a diffuse one.
  aiColor4D colour(1.0f, 1.0f, 1.0f, 1.0f);
  if (material.Get(AI_MATKEY_BASE_COLOR, colour) != aiReturn_SUCCESS)
    material.Get(AI_MATKEY_COLOR_DIFFUSE, colour);
  part.baseColour = {colour.r, colour.g, colour.b, colour.a};
  aiColor4D glow(0.0f, 0.0f, 0.0f, 0.0f);
  if (material.Get(AI_MATKEY_COLOR_EMISSIVE, glow) == aiReturn_SUCCESS)
    part.emissive = {glow.r, glow.g, glow.b};
  part.texture = Texture(scene, material, file);
  return part;
}

void AddMesh(const aiMesh& mesh, ModelPart& part) {
  // A mesh counts its indices from 0, so they are shifted past the vertices already in the part:
  // after 100 vertices, face 0, 1, 2 is stored as 100, 102, 101.
  const auto first = static_cast<std::uint32_t>(part.vertices.size());
  for (unsigned i = 0; i < mesh.mNumVertices; ++i) {
    ModelVertex vertex;
    vertex.position = GameAxes(mesh.mVertices[i]);
    if (mesh.HasNormals()) vertex.normal = GameAxes(mesh.mNormals[i]);
    if (mesh.HasVertexColors(0)) {
      const aiColor4D& c = mesh.mColors[0][i];
      vertex.colour = {c.r, c.g, c.b, c.a};
    }
    if (mesh.HasTextureCoords(0))
      vertex.uv = {mesh.mTextureCoords[0][i].x, mesh.mTextureCoords[0][i].y};
    part.vertices.push_back(vertex);
  }
  for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
    const aiFace& face = mesh.mFaces[f];
    if (face.mNumIndices != 3) continue;  // points and lines are not drawn
    // Mirroring the x axis turns the winding round.
    part.indices.insert(part.indices.end(), {first + face.mIndices[0], first + face.mIndices[2],
                                             first + face.mIndices[1]});
  }
}

}  // namespace

std::optional<ModelData> ModelFile::Read(const std::filesystem::path& file) {
  const std::string shown = Log::ForLine(file.string());
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    Log::Error("Model '" + shown + "' cannot be loaded: there is no such file");
    return std::nullopt;
  }
  // The importer owns the scene and frees it on leaving this function, so all that the model keeps
  // is copied out.
  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFile(file.string(), kImportSteps);
  if (!scene || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) || !scene->mRootNode) {
    Log::Error("Model '" + shown +
               "' cannot be loaded: " + Log::ForLine(importer.GetErrorString()));
    return std::nullopt;
  }
  ModelData model;
  model.name = file.stem().string();
  // Maps a material to its part, -1 while it has none. Meshes with materials 2, 0, 2 go to parts
  // 0, 1, 0.
  std::vector<int> partOf(scene->mNumMaterials, -1);
  for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
    const aiMesh& mesh = *scene->mMeshes[m];
    const unsigned material = mesh.mMaterialIndex;
    if (material >= scene->mNumMaterials) continue;
    if (partOf[material] < 0) {
      partOf[material] = static_cast<int>(model.parts.size());
      model.parts.push_back(MakePart(*scene, *scene->mMaterials[material], file));
    }
    // Looked up by index each time, since push_back may move the parts and leave an older
    // reference dangling.
    AddMesh(mesh, model.parts[static_cast<std::size_t>(partOf[material])]);
  }
  if (model.Empty()) {
    Log::Error("Model '" + shown + "' cannot be loaded: it has no triangles");
    return std::nullopt;
  }
  return model;
}

}  // namespace engine
