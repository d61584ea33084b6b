// The JavaScript snippets of the README's "From JavaScript" section run as written, from the
// project's root, against the installed package. Needs SERIESFILTERS_SOURCE_DIR.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";

test("the README's JavaScript snippets run and print what they say", () => {
  const root = process.env.SERIESFILTERS_SOURCE_DIR;
  assert.ok(root, "SERIESFILTERS_SOURCE_DIR names the project's root");
  const readme = readFileSync(join(root, "README.md"), "utf8");
  const section = readme.split(/^## From JavaScript$/m)[1].split(/^## /m)[0];
  const snippets = [...section.matchAll(/^```js\n([\s\S]*?)^```$/gm)].map((m) => m[1]);
  assert.ok(snippets.length > 0, "no JavaScript snippet in the section");
  snippets.forEach((source, i) => {
    const file = join(process.cwd(), `readme-snippet-${i + 1}.mjs`);
    writeFileSync(file, source);
    let output;
    try {
      output = execFileSync(process.execPath, [file], { cwd: root, encoding: "utf8" });
    } finally {
      rmSync(file);
    }
    // Each console.log line states its output in a comment.
    const promised = [...source.matchAll(/console\.log\(.*\/\/ (.*)$/gm)].map((m) => m[1]);
    assert.deepEqual(output.trim().split("\n"), promised);
  });
});
