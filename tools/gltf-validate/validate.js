// Runs Khronos's glTF validator over models: each argument is a .glb/.gltf file or a folder
// of them. Prints one line per file and every error; exits 1 when any file has an error.
// An unused object (a sampler no texture uses, say) counts as an error here: a file we
// write carries nothing it does not use.
'use strict';
const fs = require('fs');
const path = require('path');

const [validatorDir, ...inputs] = process.argv.slice(2);
if (!validatorDir || inputs.length === 0) {
  console.error('usage: validate.js VALIDATOR_DIR FILE_OR_FOLDER...');
  process.exit(2);
}
const validator = require(path.resolve(validatorDir, 'node_modules', 'gltf-validator'));

function modelsIn(input) {
  if (!fs.statSync(input).isDirectory()) return [input];
  return fs.readdirSync(input)
    .filter((name) => /\.(glb|gltf)$/i.test(name))
    .sort()
    .map((name) => path.join(input, name));
}

async function validate(file) {
  const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(file)), {
    uri: path.basename(file),
    maxIssues: 0,
    writeTimestamp: false,
    severityOverrides: { UNUSED_OBJECT: 0 },
    externalResourceFunction: (uri) =>
      fs.promises.readFile(path.resolve(path.dirname(file), decodeURIComponent(uri)))
        .then((data) => new Uint8Array(data)),
  });
  const { numErrors, numWarnings, messages } = report.issues;
  console.log(`${file}: ${numErrors} errors, ${numWarnings} warnings`);
  for (const m of messages.filter((m) => m.severity === 0))
    console.log(`  ${m.code} ${m.pointer || ''} ${m.message}`);
  return numErrors;
}

(async () => {
  const files = inputs.flatMap(modelsIn);
  if (files.length === 0) {
    console.error('validate.js: no models found in ' + inputs.join(' '));
    process.exit(1);
  }
  let errors = 0;
  for (const file of files) errors += await validate(file);
  console.log(`${files.length} models, ${errors} errors (gltf-validator ${validator.version()})`);
  process.exit(errors > 0 ? 1 : 0);
})().catch((error) => {
  console.error('validate.js: ' + error);
  process.exit(1);
});
