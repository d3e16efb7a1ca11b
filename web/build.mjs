// Builds the static site: bundles the page's script (the editor from npm, the wasm module, the
// examples) with esbuild into nuvra.js and writes index.html with its style sheet inlined.
//
//   node build.mjs --modules NODE_MODULES --wasm NUVRA_WASM_JS --out SITE --examples FILE.nvx...

import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { basename, dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const pageDir = join(dirname(fileURLToPath(import.meta.url)), "page");

function parseArguments(words) {
  const options = { examples: [] };
  for (let i = 0; i < words.length; ++i) {
    const word = words[i];
    if (word === "--examples") {
      while (i + 1 < words.length && !words[i + 1].startsWith("--")) options.examples.push(words[++i]);
    } else if (word.startsWith("--") && i + 1 < words.length) {
      options[word.slice(2)] = words[++i];
    } else {
      throw new Error(`unexpected argument: ${word}`);
    }
  }
  for (const name of ["modules", "wasm", "out"]) {
    if (!options[name]) throw new Error(`missing --${name}`);
  }
  return options;
}

// "nuvra:examples" is the list of example programs, read now; "nuvra:wasm" the module's factory.
function buildInputs(options) {
  return {
    name: "nuvra-build-inputs",
    setup(build) {
      build.onResolve({ filter: /^nuvra:examples$/ }, () => ({ path: "examples", namespace: "nuvra" }));
      build.onResolve({ filter: /^nuvra:wasm$/ }, () => ({ path: options.wasm }));
      build.onLoad({ filter: /^examples$/, namespace: "nuvra" }, () => {
        const examples = options.examples.map((file) => ({
          name: basename(file, ".nvx"),
          text: readFileSync(file, "utf8"),
        }));
        return { contents: `export default ${JSON.stringify(examples)};`, loader: "js" };
      });
    },
  };
}

const options = parseArguments(process.argv.slice(2));
const esbuild = createRequire(join(options.modules, "resolve-from-here.js"))("esbuild");
mkdirSync(options.out, { recursive: true });

await esbuild.build({
  entryPoints: [join(pageDir, "main.js")],
  outfile: join(options.out, "nuvra.js"),
  bundle: true,
  format: "iife",
  platform: "browser",
  target: ["chrome105", "firefox115", "safari16.4"],
  minify: true,
  legalComments: "eof",
  nodePaths: [options.modules],
  plugins: [buildInputs(options)],
  logLevel: "warning",
});

const style = readFileSync(join(pageDir, "style.css"), "utf8");
const page = readFileSync(join(pageDir, "index.html"), "utf8").replace(
  '<link rel="stylesheet" href="style.css">',
  () => `<style>\n${style}</style>`,
);
writeFileSync(join(options.out, "index.html"), page);
