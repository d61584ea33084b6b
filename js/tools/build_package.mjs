// Writes the npm package from the compiled module and js/src/: the ES module, CommonJS and
// script-tag builds (src/index.mjs and the modules it imports in one function, with the module
// embedded as base64, so that it loads the same way in Node.js, in any bundler and from a <script>
// tag), their TypeScript declarations, the package.json, the README and the licence. What names
// the filters comes from src/generated/, which tools/catalogue/expand.py writes from the
// catalogue. Fails unless the module exports exactly its memory and the named functions, imports
// nothing, and reports the given version.
// Usage: node build_package.mjs <module.wasm> <version> <package dir> <function>...
import { mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join, relative, resolve } from "node:path";
import { fileURLToPath } from "node:url";

import { filters } from "../src/generated/catalogue.mjs";

const js = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const [wasmPath, version, packageDir, ...functions] = process.argv.slice(2);

function fail(message) {
  console.error(`build_package.mjs: ${message}`);
  process.exit(1);
}

// ---- The module ----

const bytes = readFileSync(wasmPath);
const module = new WebAssembly.Module(bytes);
const exported = WebAssembly.Module.exports(module).map((e) => `${e.kind} ${e.name}`);
const expected = ["memory memory", ...functions.map((name) => `function ${name}`)];
const imported = WebAssembly.Module.imports(module).map((i) => `${i.module}.${i.name}`);
if (exported.sort().join() !== expected.sort().join() || imported.length > 0) {
  fail(`${wasmPath}: exports ${exported.join(", ")}; imports ${imported.join(", ") || "nothing"}`);
}
const library = new WebAssembly.Instance(module).exports;
const text = new Uint8Array(library.memory.buffer);
const at = library.SeriesFiltersVersionString();
const moduleVersion = String.fromCharCode(...text.subarray(at, text.indexOf(0, at)));
if (moduleVersion !== version) fail(`the module reports version ${moduleVersion}, not ${version}`);

// ---- The package's code ----
//
// src/index.mjs and the modules it imports, each after those it imports, in one function: their
// import lines and export keywords go, and their top-level names share the function's scope. So
// each module may import only by name ({ a, b } from "./x.mjs"), export only its own declarations,
// declare no top-level name that another declares, and use another's only by importing it.

const IMPORT = /^import \{([^}]*)\} from "(\.[^"]+)";\n/gm;
const EXPORT = /^export (?=(?:const|let|function|class) )/gm;
const DECLARED = /^(?:const|let|var|function|class) ([\w$]+)/gm;

// The text with its comments and the contents of its strings taken out (template literals keep
// their substitutions), so that what is left names only code.
function codeOf(text) {
  let code = "";
  const braces = []; // for each open substitution of a template literal, its depth of braces
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (c === "/" && text[i + 1] === "/") {
      i = text.indexOf("\n", i) - 1;
    } else if (c === "/" && text[i + 1] === "*") {
      i = text.indexOf("*/", i) + 1;
    } else if (c === '"' || c === "'") {
      while (text[++i] !== c) if (text[i] === "\\") ++i;
      code += `${c}${c}`;
    } else if (c === "`" || (c === "}" && braces.length && braces[braces.length - 1] === 0)) {
      if (c === "}") braces.pop();
      while (text[++i] !== "`" && !(text[i] === "$" && text[i + 1] === "{")) {
        if (text[i] === "\\") ++i;
      }
      if (text[i] === "$") {
        braces.push(0);
        ++i;
      }
      code += " ";
    } else {
      if (braces.length && c === "{") ++braces[braces.length - 1];
      if (braces.length && c === "}") --braces[braces.length - 1];
      code += c;
    }
  }
  return code;
}

// Every name that the code binds anywhere (variables, parameters, destructured names), which a
// use of the name may mean instead of another module's.
function boundNames(code) {
  const names = new Set();
  const add = (list) => {
    for (const name of list.match(/[\w$]+/g) || []) names.add(name);
  };
  for (const [, name] of code.matchAll(/\b(?:const|let|var|function|class)\s+([\w$]+)/g)) {
    names.add(name);
  }
  for (const [, list] of code.matchAll(/\b(?:const|let|var)\s*[{[]([^}\]]*)[}\]]/g)) add(list);
  for (const [, list] of code.matchAll(
    /(?<!\b(?:if|while|for|switch)\s*)\(([^()]*)\)\s*(?:=>|\{)/g,
  ))
    add(list);
  for (const [, name] of code.matchAll(/([\w$]+)\s*=>/g)) names.add(name);
  return names;
}

const modules = new Map(); // by path, each after the modules it imports
function gather(path, from) {
  const module = modules.get(path);
  if (module) {
    if (!module.done) fail(`${from} and ${path} import each other (directly or not)`);
    return;
  }
  const text = readFileSync(path, "utf8");
  const entry = { path, done: false, imports: new Map() };
  modules.set(path, entry);
  for (const [, list, target] of text.matchAll(IMPORT)) {
    const targetPath = resolve(dirname(path), target);
    for (const name of list
      .split(",")
      .map((item) => item.trim())
      .filter(Boolean)) {
      if (!/^[\w$]+$/.test(name)) fail(`${path}: imports ${name}, not a plain name`);
      entry.imports.set(name, targetPath);
    }
    gather(targetPath, path);
  }
  entry.body = text.replace(IMPORT, "").replace(EXPORT, "");
  if (/^(import|export)\b/m.test(entry.body)) fail(`${path}: an import or export of another form`);
  entry.exported = new Set(
    [...text.matchAll(/^export (?:const|let|function|class) ([\w$]+)/gm)].map((m) => m[1]),
  );
  entry.declared = new Set([...entry.body.matchAll(DECLARED)].map((m) => m[1]));
  entry.code = codeOf(entry.body);
  // Gathered last, so that the map lists each module after those it imports.
  modules.delete(path);
  modules.set(path, entry);
  entry.done = true;
}
gather(join(js, "src", "index.mjs"), "build_package.mjs");

const owner = new Map(); // each top-level name: the module that declares it
for (const module of modules.values()) {
  for (const name of module.declared) {
    if (owner.has(name)) fail(`${module.path} and ${owner.get(name)} both declare ${name}`);
    owner.set(name, module.path);
  }
}
for (const module of modules.values()) {
  for (const [name, from] of module.imports) {
    if (!modules.get(from).exported.has(name)) fail(`${module.path}: ${from} exports no ${name}`);
  }
  const bound = boundNames(module.code);
  for (const [name, path] of owner) {
    if (path === module.path || module.imports.has(name) || bound.has(name)) continue;
    if (!modules.get(path).exported.has(name)) continue;
    if (new RegExp(`(?<![\\w$.])${name.replace("$", "\\$")}(?![\\w$]|\\s*:)`).test(module.code)) {
      fail(`${module.path} uses ${name} of ${path} without importing it`);
    }
  }
}
const core =
  "function createSeriesFilters(moduleBase64, version) {\n" +
  '"use strict";\n' +
  [...modules.values()]
    .map(({ path, body }) => `\n// ---- ${relative(js, path)} ----\n\n${body.trim()}\n`)
    .join("") +
  "\nreturn start(moduleBase64, version);\n}\n";

const names = [
  "ready",
  "version",
  "maxLength",
  "memoryUsage",
  "filters",
  "settlingBars",
  "response",
  "Stream",
  "Bank",
  ...filters.flatMap((f) => [f.jsName, f.streamName, f.bankName]),
];

// ---- The three builds ----

const banner =
  `// seriesfilters ${version}, MIT licence. Generated by js/tools/build_package.mjs from js/src/ ` +
  `(the package's code and the\n// files made from src/catalogue.json) and the compiled library ` +
  `(${bytes.length} bytes of WebAssembly, embedded as base64): do not edit.\n`;
const create = `createSeriesFilters(\n  ${JSON.stringify(bytes.toString("base64"))},\n  ${JSON.stringify(version)},\n)`;

const esm =
  `${banner}${core}\nconst api = ${create};\n\n` +
  names.map((name) => `export const ${name} = api.${name};\n`).join("") +
  "export default api;\n";
const cjs =
  `"use strict";\n${banner}${core}\nmodule.exports = ${create};\n\n` +
  "// The names, for Node.js's ES module loader to find (never run).\n" +
  `0 && (module.exports = { ${names.join(", ")} });\n`;
const iife =
  `${banner}// For a <script> tag: defines the global seriesfilters.\n` +
  `var seriesfilters = (function () {\n${core}\nreturn ${create};\n})();\n`;

// ---- The declarations ----

// src/index.d.ts with the declarations of every filter (src/generated/filters.d.ts) at its marker.
const filterDeclarations = readFileSync(join(js, "src", "generated", "filters.d.ts"), "utf8");
function declarations(self) {
  const template = readFileSync(join(js, "src", "index.d.ts"), "utf8");
  if (!template.includes("// @FILTERS@\n")) fail("src/index.d.ts has no // @FILTERS@ marker");
  return (
    `// seriesfilters ${version}. Generated by js/tools/build_package.mjs from src/index.d.ts and ` +
    "src/catalogue.json: do not edit.\n" +
    template
      .replace(/^(\/\/.*\n)+\n/, "")
      .replace("@SELF@", self)
      .replace("// @FILTERS@\n", filterDeclarations.replace(/^(\/\/.*\n)+/, "")) +
    (self.endsWith(".mjs")
      ? '\n/** All of the above, for `import seriesfilters from "seriesfilters"`. */\n' +
        `declare const seriesfilters: typeof import("${self}");\nexport default seriesfilters;\n`
      : "")
  );
}

// ---- The package ----

const manifest = JSON.parse(readFileSync(join(js, "package.json"), "utf8"));
for (const key of ["private", "scripts", "devDependencies"]) delete manifest[key];
const published = { name: manifest.name, version, ...manifest };

// The README with its table of filters, which tools/catalogue/expand.py keeps, without the
// table's marker lines.
const MARKER = /^<!-- (BEGIN|END) GENERATED js-filters-table\b.*-->\n/gm;
const readme = readFileSync(join(js, "README.md"), "utf8");
if ([...readme.matchAll(MARKER)].length !== 2) fail("js/README.md lacks its table's marker lines");

rmSync(packageDir, { recursive: true, force: true });
mkdirSync(join(packageDir, "dist"), { recursive: true });
const write = (path, content) => writeFileSync(join(packageDir, path), content);
write("package.json", `${JSON.stringify(published, null, 2)}\n`);
write("README.md", readme.replace(MARKER, ""));
write("LICENSE", readFileSync(join(js, "..", "LICENSE")));
write("dist/index.mjs", esm);
write("dist/index.cjs", cjs);
write("dist/seriesfilters.iife.js", iife);
write("dist/index.d.mts", declarations("./index.mjs"));
write("dist/index.d.cts", declarations("./index.cjs"));
