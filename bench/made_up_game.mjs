// Writes games of real size for nginx to serve, and what curl needs to fetch the same files.
//
//   node made_up_game.mjs FOLDER
//
// FOLDER/web/HOST/PATH is what https://HOST/PATH answers; FOLDER/files-ID.conf lists the files of version ID
// for curl, largest first, and FOLDER/versions.txt says "ID FILES BYTES" for each version, newest first.

import { createHash, randomBytes } from "node:crypto";
import { mkdirSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";

const [KB, MB] = [1e3, 1e6];
const folder = process.argv[2];

const sha1 = (bytes) => createHash("sha1").update(bytes).digest("hex");

function serve(address, contents) {
    const bytes = Buffer.isBuffer(contents) ? contents : Buffer.from(JSON.stringify(contents));
    const file = join(folder, "web", address);
    mkdirSync(dirname(file), { recursive: true });
    writeFileSync(file, bytes);
    return { url: `https://${address}`, sha1: sha1(bytes), size: bytes.length };
}

/** Evenly spread on a logarithmic scale. */
function sizes(count, smallest, largest) {
    return Array.from({ length: count }, (_, i) => Math.round(smallest * (largest / smallest) ** (i / (count - 1))));
}

/** As `sizes`, with the largest chosen so that they add up to `total`. */
function sizesAddingUpTo(count, smallest, total) {
    const sum = (largest) => sizes(count, smallest, largest).reduce((a, b) => a + b, 0);
    let [low, high] = [smallest, total];
    while (high - low > 1) {
        const middle = Math.floor((low + high) / 2);
        [low, high] = sum(middle) < total ? [middle, high] : [low, middle];
    }
    return sizes(count, smallest, high);
}

// By version, newest first: its JAR, its libraries and its assets, of the sizes and counts that its document
// gives. 1.21.1 keeps the shape that earlier figures were measured on, and 1.7.10 stands for many small files.
const versions = [
    { id: "26.2", json: sizes(10, 20 * KB, 700 * KB), jar: 39.2 * MB, libraries: sizesAddingUpTo(131, 2 * KB, 114.6 * MB), assets: sizesAddingUpTo(5080, 20, 479.2 * MB) },
    { id: "1.21.1", json: sizes(10, 20 * KB, 700 * KB), jar: 30 * MB, libraries: sizes(100, 2 * KB, 8 * MB),
      assets: [...sizes(300, 20, 5 * KB), ...sizes(3400, 5 * KB, 100 * KB), ...sizes(140, 100 * KB, 3 * MB), ...sizes(58, 3 * MB, 21 * MB)] },
    { id: "1.17.1", json: sizes(10, 20 * KB, 700 * KB), jar: 19.5 * MB, libraries: sizesAddingUpTo(68, 2 * KB, 55.6 * MB), assets: sizesAddingUpTo(3000, 20, 348.4 * MB) },
    { id: "1.12.2", jar: 10.2 * MB, libraries: sizesAddingUpTo(41, 2 * KB, 42.9 * MB), assets: sizesAddingUpTo(1240, 20, 129.8 * MB) },
    { id: "1.7.10", jar: 5.3 * MB, libraries: sizesAddingUpTo(31, 2 * KB, 13.9 * MB), assets: sizesAddingUpTo(3868, 20, 112.4 * MB) },
];

/** A language file of about `size` bytes, as newer versions have them, different for each `name`. */
function languageFile(name, size) {
    let text = "{";
    for (let line = 0; text.length < size; line++) {
        text += `${line ? "," : ""}\n  "${name}.made_up.${line}": "Made-up text n\\u00b0 ${line}, \\"quoted\\""`;
    }
    return `${text}\n}\n`;
}

function serveVersion({ id, json = [], jar, libraries, assets }) {
    const downloads = [];
    const serveDownload = (address, contents) => {
        const download = serve(address, contents);
        downloads.push({ address, size: download.size });
        return download;
    };
    const objects = {};
    for (const [number, size] of assets.entries()) {
        const bytes = randomBytes(size);
        const hash = sha1(bytes);
        serveDownload(`resources.download.minecraft.net/${hash.slice(0, 2)}/${hash}`, bytes);
        objects[`minecraft/sounds/made/up/sound${number}.ogg`] = { hash, size };
    }
    // The launcher stores these normalised, rather than as they came.
    for (const [number, size] of json.entries()) {
        const bytes = Buffer.from(languageFile(`${id}.${number}`, size));
        const hash = sha1(bytes);
        serveDownload(`resources.download.minecraft.net/${hash.slice(0, 2)}/${hash}`, bytes);
        objects[`minecraft/lang/made_up_${number}.json`] = { hash, size: bytes.length };
    }
    const document = serveDownload(`piston-meta.mojang.com/versions/${id}.json`, {
        mainClass: "example.Game",
        javaVersion: { majorVersion: 21 },
        arguments: { game: ["--accessToken", "${auth_access_token}"], jvm: ["-cp", "${classpath}"] },
        assetIndex: serveDownload(`piston-meta.mojang.com/assets/${id}.json`, { objects }),
        libraries: libraries.map((size, number) => {
            const path = `org/example/${id}/library${number}/1.0/library${number}-1.0.jar`;
            const artifact = { path, ...serveDownload(`libraries.minecraft.net/${path}`, randomBytes(size)) };
            return { name: `org.example.${id}:library${number}:1.0`, downloads: { artifact } };
        }),
        downloads: { client: serveDownload(`piston-data.mojang.com/${id}/client.jar`, randomBytes(Math.round(jar))) },
    });

    // Largest first, as the launcher fetches them.
    downloads.sort((a, b) => b.size - a.size);
    const lines = downloads.map(({ address }) => `url = "https://${address}"\noutput = "${address}"\n`);
    writeFileSync(join(folder, `files-${id}.conf`), lines.join(""));
    const bytes = downloads.reduce((sum, { size }) => sum + size, 0);
    console.log(`${id}: ${downloads.length} files, ${Math.round(bytes / MB)} MB`);
    return { id, document, files: downloads.length, bytes };
}

function serveManifest(served) {
    const time = "2026-01-01T00:00:00+00:00";
    const entry = (id, document) => ({ id, type: "release", time, releaseTime: time, ...document });
    const modern = served.find(({ id }) => id === "1.21.1").document;
    const others = [...Array.from({ length: 900 }, (_, i) => `8.${i}`), "23w13a", "13w48b"];
    serve("piston-meta.mojang.com/mc/game/version_manifest_v2.json", {
        latest: { release: served[0].id, snapshot: served[0].id },
        versions: [...served.map(({ id, document }) => entry(id, document)), ...others.map((id) => entry(id, modern))],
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
const served = versions.map(serveVersion);
serveManifest(served);
writeFileSync(join(folder, "versions.txt"), served.map(({ id, files, bytes }) => `${id} ${files} ${bytes}\n`).join(""));
