// Serves the chart page of examples/web/: the page's script bundled with esbuild (in memory, with
// the seriesfilters package and lightweight-charts), its HTML and CSS, and the bundled data.
//   npm start              http://localhost:8080/ (PORT sets another port)
// The package is the one the build wrote (build-wasm/js/package, or build/wasm/js/package), or
// the directory that SERIESFILTERS_JS_PACKAGE names.
import { existsSync } from "node:fs";
import { readFile } from "node:fs/promises";
import { createServer } from "node:http";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

import * as esbuild from "esbuild";

const js = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const root = resolve(js, "..");
const web = join(root, "examples", "web");

// The built package: the first of the build directories that holds one.
function builtPackage() {
  const candidates = [
    join(root, "build-wasm", "js", "package"),
    join(root, "build", "wasm", "js", "package"),
  ];
  const found = candidates.find((dir) => existsSync(join(dir, "package.json")));
  if (!found) {
    throw new Error(`no built package in ${candidates.join(" or ")}: build it first (README.md)`);
  }
  return found;
}

// The page's script and everything it imports, as one ES module. `packageDir` is the seriesfilters
// package to bundle: a built one, or an installed copy of the packed package.
export async function bundlePage(packageDir = builtPackage()) {
  const result = await esbuild.build({
    entryPoints: [join(web, "main.js")],
    bundle: true,
    format: "esm",
    target: "es2022",
    write: false,
    minify: true,
    alias: { seriesfilters: packageDir },
    nodePaths: [join(js, "node_modules")],
    logLevel: "warning",
  });
  return result.outputFiles[0].contents;
}

const TYPES = {
  ".html": "text/html",
  ".css": "text/css",
  ".js": "text/javascript",
  ".csv": "text/csv",
};

// Starts the server on `port` (0: any free one); resolves to the server once it listens.
export async function servePage({ port = 8080, packageDir = builtPackage() } = {}) {
  const bundle = await bundlePage(packageDir);
  const files = {
    "/": join(web, "index.html"),
    "/index.html": join(web, "index.html"),
    "/style.css": join(web, "style.css"),
    "/data/eu_stock_markets.csv": join(root, "data", "eu_stock_markets.csv"),
  };
  const server = createServer(async (request, response) => {
    const path = new URL(request.url, "http://localhost").pathname;
    try {
      const body = path === "/main.js" ? bundle : await readFile(files[path] ?? "/nonexistent");
      const type = TYPES[path.slice(path.lastIndexOf("."))] ?? "text/html";
      response.writeHead(200, { "Content-Type": `${type}; charset=utf-8` });
      response.end(body);
    } catch {
      response.writeHead(404, { "Content-Type": "text/plain" });
      response.end(`not found: ${path}\n`);
    }
  });
  await new Promise((done) => server.listen(port, "127.0.0.1", done));
  return server;
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const server = await servePage({
    port: Number(process.env.PORT ?? 8080),
    packageDir: process.env.SERIESFILTERS_JS_PACKAGE || undefined,
  });
  console.log(`the chart page: http://localhost:${server.address().port}/ (Ctrl+C stops)`);
}
