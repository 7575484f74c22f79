// The transpiler imports the minifier whether or not it is asked to minify, and the runtime never asks. The real
// one is a native add-on, which needs libraries that not every Windows has, so the runtime carries this instead.

export async function minify() {
    throw new Error('The WebAssembly runtime has no minifier');
}
