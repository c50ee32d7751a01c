/*
 * Runs the real install step and then the installed program through a shell, and judges both by
 * exit codes and by the text they leave in files. Each test makes its own temporary prefix,
 * installs into it, sends output to files under that prefix, reads them back and removes the
 * folder at the end. The order matters: the prefix must exist before the shell can redirect into
 * it, and the checks on the binary mean nothing until the install has succeeded.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A file that can't be opened reads as an empty string. A check that some text is absent therefore
// needs an earlier check that the file was written.
std::string Read(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// std::system gives a wait status, not an exit code, so it is unpacked here: a command ending with
// exit 3 gives 3. Anything but a normal exit gives -1, which can't match the 0 the tests expect.
int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// `cmake --install` into a fresh prefix gives a game that finds its data there, wherever it
// is started from.
TEST(InstallTest, AnInstalledGameRunsFromItsPrefix) {
  std::string pattern = (fs::temp_directory_path() / "carcombat-install-XXXXXX").string();
  // mkdtemp replaces the X's in place and creates the folder, so the prefix is taken from the
  // string afterwards.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path prefix = pattern;
  ASSERT_EQ(Shell("cmake --install \"" CARCOMBAT_BUILD_DIR "\" --prefix \"" + prefix.string() +
                  "\" >\"" + (prefix / "install.txt").string() + "\" 2>&1"),
            0)
      << Read(prefix / "install.txt");
  for (const char* file :
       {"bin/carcombat", "share/applications/com.example.studio.carcombat.desktop",
        "share/icons/hicolor/scalable/apps/carcombat.svg",
        "share/metainfo/com.example.studio.carcombat.metainfo.xml",
        "share/carcombat/assets/vehicles.json", "share/carcombat/models/Wheel.glb",
        "share/carcombat/models/Ground_Sand_Paint.png", "share/carcombat/sounds/click.wav",
        "share/doc/carcombat/LICENSE", "share/doc/carcombat/CHANGELOG.md",
        "share/carcombat/assets/fonts/DejaVuSans.ttf",
        "share/carcombat/assets/fonts/materialdesignicons-webfont.ttf",
        "share/man/man6/carcombat.6.gz"})
    EXPECT_TRUE(fs::exists(prefix / file)) << file;
  EXPECT_NE(Read(prefix / "share/applications/com.example.studio.carcombat.desktop")
                .find("Exec=carcombat"),
            std::string::npos);

  const fs::path out = prefix / "out.txt";
  // Starting in / with the assets variable unset leaves neither the working directory nor the
  // environment to lead the game to its data. XDG_STATE_HOME puts the log under the prefix, where
  // it is read below.
  const int code =
      Shell("cd / && env -u CARCOMBAT_ASSETS_DIR XDG_STATE_HOME=\"" + (prefix / "state").string() +
            "\" \"" + (prefix / "bin/carcombat").string() + "\" --data-dir \"" +
            (prefix / "save").string() +
            "\" play --mode 0 --env 0 --level 0 --vehicle 0 --bot --headless >\"" + out.string() +
            "\" 2>&1");
  EXPECT_EQ(code, 0) << Read(out);
  EXPECT_NE(Read(out).find("\"outcome\""), std::string::npos) << Read(out);
  // The log file says where the data came from: the prefix, not the source tree.
  const std::string log = Read(prefix / "state/carcombat/carcombat.log");
  EXPECT_NE(log.find("Game data from " + (prefix / "share/carcombat/assets").string()),
            std::string::npos)
      << log;

  // With no font on the system at all, the installed game draws with the fonts it brought.
  std::ofstream(prefix / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  // The redirect truncates out.txt, so the search for "not drawn" sees this run's output and not
  // the earlier match's.
  EXPECT_EQ(Shell("FONTCONFIG_FILE=\"" + (prefix / "fonts.conf").string() + "\" XDG_STATE_HOME=\"" +
                  (prefix / "state").string() + "\" \"" + (prefix / "bin/carcombat").string() +
                  "\" ui-check --size 1280x720 >\"" + out.string() + "\" 2>&1"),
            0)
      << Read(out);
  EXPECT_EQ(Read(out).find("not drawn"), std::string::npos) << Read(out);
  fs::remove_all(prefix);
}

// A packager's `cmake --install --strip` gives a binary without symbols or debug info that
// still runs.
TEST(InstallTest, AStrippedInstallRuns) {
  std::string pattern = (fs::temp_directory_path() / "carcombat-strip-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path prefix = pattern;
  const fs::path out = prefix / "out.txt";
  ASSERT_EQ(Shell("cmake --install \"" CARCOMBAT_BUILD_DIR "\" --strip --prefix \"" +
                  prefix.string() + "\" >\"" + out.string() + "\" 2>&1"),
            0)
      << Read(out);
  const std::string binary = (prefix / "bin/carcombat").string();
  // The section table must be read successfully first, because an empty listing would also lack
  // the names searched for below.
  ASSERT_EQ(Shell("readelf -S \"" + binary + "\" >\"" + out.string() + "\""), 0);
  EXPECT_EQ(Read(out).find(".symtab"), std::string::npos);
  EXPECT_EQ(Read(out).find(".debug"), std::string::npos);
  EXPECT_EQ(Shell("\"" + binary + "\" --version >\"" + out.string() + "\""), 0);
  EXPECT_NE(Read(out).find("carcombat " CARCOMBAT_VERSION), std::string::npos) << Read(out);
  fs::remove_all(prefix);
}

}  // namespace
