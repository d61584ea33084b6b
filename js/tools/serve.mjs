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

const js = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const root = resolve(js, "..");
const web = join(root, "examples", "web");

// A problem the user can fix, told by its message alone.
class Problem extends Error {}

// The built package: `given` if it names one, else the first of the build directories that holds
// one.
function builtPackage(given) {
  const candidates = given
    ? [resolve(given)]
    : [join(root, "build-wasm", "js", "package"), join(root, "build", "wasm", "js", "package")];
  const found = candidates.find((dir) => existsSync(join(dir, "package.json")));
  if (!found) {
    throw new Problem(`no built package in ${candidates.join(" or ")}: build it first (README.md)`);
  }
  return found;
}

// esbuild, from js/node_modules (npm ci in js/ installs it).
async function loadEsbuild() {
  try {
    return await import("esbuild");
  } catch (error) {
    if (error.code !== "ERR_MODULE_NOT_FOUND") throw error;
    throw new Problem(`esbuild is not installed: run npm ci in ${js} first`);
  }
}

// The page's script and everything it imports, as one ES module. `packageDir` is the seriesfilters
// package to bundle: a built one, or an installed copy of the packed package.
export async function bundlePage(packageDir = builtPackage()) {
  const esbuild = await loadEsbuild();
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
  await new Promise((done, failed) => {
    server.once("error", (error) => {
      const taken = error.code === "EADDRINUSE" || error.code === "EACCES";
      failed(taken ? new Problem(`cannot listen on port ${port}: ${error.message}`) : error);
    });
    server.listen(port, "127.0.0.1", done);
  });
  return server;
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  try {
    const port = Number(process.env.PORT ?? 8080);
    if (!(Number.isInteger(port) && port >= 0 && port < 65536)) {
      throw new Problem(`PORT must be a port number from 0 to 65535, not ${process.env.PORT}`);
    }
    const server = await servePage({
      port,
      packageDir: builtPackage(process.env.SERIESFILTERS_JS_PACKAGE),
    });
    console.log(`the chart page: http://localhost:${server.address().port}/ (Ctrl+C stops)`);
  } catch (error) {
    if (!(error instanceof Problem)) throw error;
    console.error(`serve.mjs: ${error.message}`);
    process.exitCode = 1;
  }
}
