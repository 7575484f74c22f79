// Writes a game of real size for nginx to serve, and what curl needs to fetch the same files.
//
//   node made_up_game.mjs FOLDER
//
// FOLDER/web/HOST/PATH is what https://HOST/PATH answers; FOLDER/curl.conf lists the game's files.

import { createHash, randomBytes } from "node:crypto";
import { mkdirSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";

const [KB, MB] = [1e3, 1e6];
const folder = process.argv[2];
const downloads = [];

const sha1 = (bytes) => createHash("sha1").update(bytes).digest("hex");

function serve(address, contents) {
    const bytes = Buffer.isBuffer(contents) ? contents : Buffer.from(JSON.stringify(contents));
    const file = join(folder, "web", address);
    mkdirSync(dirname(file), { recursive: true });
    writeFileSync(file, bytes);
    return { url: `https://${address}`, sha1: sha1(bytes), size: bytes.length };
}

function serveDownload(address, contents) {
    const download = serve(address, contents);
    downloads.push({ address, size: download.size });
    return download;
}

/** Evenly spread on a logarithmic scale. */
function sizes(count, smallest, largest) {
    return Array.from({ length: count }, (_, i) => Math.round(smallest * (largest / smallest) ** (i / (count - 1))));
}

function serveAssets() {
    const pictures = sizes(300, 20, 5 * KB);
    const sounds = sizes(3400, 5 * KB, 100 * KB);
    const records = sizes(140, 100 * KB, 3 * MB);
    const music = sizes(58, 3 * MB, 21 * MB);
    const objects = {};
    for (const [number, size] of [...pictures, ...sounds, ...records, ...music].entries()) {
        const bytes = randomBytes(size);
        const hash = sha1(bytes);
        serveDownload(`resources.download.minecraft.net/${hash.slice(0, 2)}/${hash}`, bytes);
        objects[`minecraft/sounds/made/up/sound${number}.ogg`] = { hash, size };
    }
    return serveDownload("piston-meta.mojang.com/assets.json", { objects });
}

function serveLibraries() {
    return sizes(100, 2 * KB, 8 * MB).map((size, number) => {
        const path = `org/example/library${number}/1.0/library${number}-1.0.jar`;
        const artifact = { path, ...serveDownload(`libraries.minecraft.net/${path}`, randomBytes(size)) };
        return { name: `org.example:library${number}:1.0`, downloads: { artifact } };
    });
}

function serveGame() {
    const version = serveDownload("piston-meta.mojang.com/versions/9.1.json", {
        mainClass: "example.Game",
        javaVersion: { majorVersion: 21 },
        arguments: { game: ["--accessToken", "${auth_access_token}"], jvm: ["-cp", "${classpath}"] },
        assetIndex: serveAssets(),
        libraries: serveLibraries(),
        downloads: { client: serveDownload("piston-data.mojang.com/client.jar", randomBytes(30 * MB)) },
    });
    const ids = ["9.1", ...Array.from({ length: 900 }, (_, i) => `8.${i}`), "23w13a", "13w48b"];
    const time = "2026-01-01T00:00:00+00:00";
    serveDownload("piston-meta.mojang.com/mc/game/version_manifest_v2.json", {
        latest: { release: "9.1", snapshot: "9.1" },
        versions: ids.map((id) => ({ id, type: "release", time, releaseTime: time, ...version })),
    });
}

function serveSignIn() {
    const token = { token_type: "Bearer", access_token: "made-up", refresh_token: "made-up", expires_in: 86400 };
    const xbox = { Token: "made-up", DisplayClaims: { xui: [{ uhs: "made-up" }] } };
    const oauth = "login.microsoftonline.com/consumers/oauth2/v2.0";
    const services = "api.minecraftservices.com";
    const code = { device_code: "made-up", user_code: "ABCD", verification_uri: "https://www.microsoft.com/link" };
    serve(`${oauth}/devicecode`, { ...code, expires_in: 900, interval: 0 });
    serve(`${oauth}/token`, token);
    serve("user.auth.xboxlive.com/user/authenticate", xbox);
    serve("xsts.auth.xboxlive.com/xsts/authorize", xbox);
    serve(`${services}/authentication/login_with_xbox`, { username: "1", ...token });
    serve(`${services}/minecraft/profile`, { id: "0".repeat(32), name: "Player", skins: [], capes: [] });
    serve(`${services}/player/certificates`, { keyPair: { privateKey: "made-up", publicKey: "made-up" } });
}

serveSignIn();
serveGame();

// Largest first, as the launcher fetches its assets.
downloads.sort((a, b) => b.size - a.size);
const lines = downloads.map(({ address }) => `url = "https://${address}"\noutput = "${address}"\n`);
writeFileSync(join(folder, "curl.conf"), lines.join(""));
console.log(`${downloads.length} files, ${Math.round(downloads.reduce((sum, { size }) => sum + size, 0) / MB)} MB`);
