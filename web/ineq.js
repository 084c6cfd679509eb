// The page side of the three programs: the keys go into a queue the program takes them from, the
// frame it shows is scaled onto the canvas, and the puzzle folder can be filled from and saved to disk.
"use strict";

(function () {
    const params = new URLSearchParams(window.location.search);
    const canvas = document.getElementById("screen");
    const noteLine = document.getElementById("note");
    const savedList = document.getElementById("saved");
    const folder = "/puzzles";

    const page = {
        keys: [],          // key codes not yet taken: a character, 256 Enter, 257 Backspace, 258 Escape
        keysTaken: 0,
        waiting: false,    // the program is waiting for a key
        wake: null,        // ends the program's wait early when a key comes
        presents: 0,
        frame: null,       // the last frame: 320 x 200 palette indices
        palette: null,     // 16 colours as 0xRRGGBB
        fs: null,          // the program's file system, once the puzzle folder is open
        storedListing: "", // the folder as it was last stored, kept by the program
        status: null,      // the program's exit status once it has ended
        dialogueName: null, // the program's name dialogue: the file name it makes of a typed line

        push(code) {
            this.keys.push(code);
            if (this.wake) this.wake();
        },
        note(text) {
            noteLine.textContent = text;
        },
        show(frame, palette) {
            this.frame = frame;
            this.palette = palette;
            this.presents++;
            draw();
        },
        filesReady(fs) {
            this.fs = fs;
            listFiles();
        },
        filesChanged() {
            listFiles();
        },
        // The program has read or written this puzzle file (named in its folder, the puzzle folder):
        // the list shows it, so that Download and "Type its name" take it.
        fileUsed(path) {
            listFiles();
            savedList.value = path.slice(path.lastIndexOf("/") + 1);
        },
        ended(name, status) {
            this.status = status;
            this.note("The " + name + " has ended. Reload the page to start it again.");
        },
    };
    window.ineq = page;

    // A whole scale, so every screen pixel is a square of canvas pixels: 3, or the largest that fits
    // the window where 3 does not; ?scale=N asks for another.
    function fittingScale() {
        const asked = parseInt(params.get("scale") || "3", 10) || 3;
        const top = canvas.getBoundingClientRect().top + window.scrollY;
        const room = Math.min(Math.floor(window.innerWidth / 320), Math.floor((window.innerHeight - top) / 200));
        return Math.max(1, Math.min(asked, room));
    }

    function draw() {
        if (!page.frame) return;
        const scale = fittingScale();
        const width = 320 * scale, height = 200 * scale;
        if (canvas.width !== width || canvas.height !== height) {
            canvas.width = width;
            canvas.height = height;
        }
        const context = canvas.getContext("2d");
        const image = context.createImageData(width, height);
        // The image's bytes are R G B A; as 32-bit words on a little-endian machine that is 0xAABBGGRR.
        const words = new Uint32Array(image.data.buffer);
        const colours = Array.from(page.palette,
            rgb => (0xff000000 | ((rgb & 0xff) << 16) | (rgb & 0xff00) | ((rgb >>> 16) & 0xff)) >>> 0);
        for (let y = 0; y < height; y++) {
            const row = Math.floor(y / scale) * 320;
            for (let x = 0; x < width; x++) words[y * width + x] = colours[page.frame[row + Math.floor(x / scale)]];
        }
        context.putImageData(image, 0, 0);
    }
    window.addEventListener("resize", draw);
    // A new puzzle link typed over the page's own starts the program again on it.
    window.addEventListener("hashchange", () => window.location.reload());

    // The characters the page sends the program as keys: printable ASCII, a byte each.
    const typable = ch => ch.length === 1 && ch.charCodeAt(0) >= 32 && ch.charCodeAt(0) < 127;

    function keyCode(event) {
        if (event.ctrlKey || event.metaKey || event.altKey) return null;
        if (event.key === "Enter") return 256;
        if (event.key === "Backspace") return 257;
        if (event.key === "Escape") return 258;
        return typable(event.key) ? event.key.charCodeAt(0) : null;
    }
    document.addEventListener("keydown", event => {
        // Typing in the page's own fields is not for the program.
        if (event.target.closest && event.target.closest("input, select, textarea")) return;
        const code = keyCode(event);
        if (code === null) return;
        event.preventDefault();
        page.push(code);
    });

    // The on-screen keys, shown on touch screens (or with ?touch): the page names them in data-keys.
    const touchRow = document.getElementById("touch-keys");
    const special = { space: [32, "space"], enter: [256, "\u23ce"], back: [257, "\u232b"] };
    for (const name of (document.body.dataset.keys || "").split(" ").filter(Boolean)) {
        const [code, label] = special[name] || [name.charCodeAt(0), name];
        const button = document.createElement("button");
        button.type = "button";
        button.tabIndex = -1;
        button.textContent = label;
        button.dataset.code = code;
        // On press rather than on click, so that a quick series of taps is not lost or delayed.
        button.addEventListener("pointerdown", event => {
            event.preventDefault();
            page.push(code);
        });
        touchRow.appendChild(button);
    }
    touchRow.hidden = !(window.matchMedia("(pointer: coarse)").matches || params.has("touch"));

    function listFiles() {
        if (!page.fs) return;
        const chosen = savedList.value;
        const names = page.fs.readdir(folder).filter(name => name.endsWith(".txt")).sort();
        savedList.replaceChildren(...names.map(name => new Option(name, name, false, name === chosen)));
    }

    // The list's choice: the open puzzle, unless another has been chosen or added since; with none
    // open, the first file or the one last added from the disk.
    document.getElementById("download").addEventListener("click", () => {
        if (!page.fs || !savedList.value) return;
        const name = savedList.value;
        const link = document.createElement("a");
        link.href = URL.createObjectURL(new Blob([page.fs.readFile(folder + "/" + name)], { type: "text/plain" }));
        link.download = name;
        link.click();
        setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    });

    // Types the chosen file's name and Enter, for the programs' name dialogue without a keyboard.
    document.getElementById("type-name").addEventListener("click", () => {
        if (!savedList.value) return;
        for (const ch of savedList.value.replace(/[.]txt$/, "")) page.push(ch.charCodeAt(0));
        page.push(256);
    });

    // Why a file from the disk cannot join the folder under its own name: typing the name before
    // ".txt" when the program asks for a file must open it. "" when it can.
    function untypableName(stem, name) {
        const refused = " Rename the file and open it again.";
        const characters = Array.from(stem);
        if (characters.length === 0 || characters.length > 8)
            return "a puzzle's name has 1 to 8 characters before .txt." + refused;
        const odd = characters.find(ch => !typable(ch));
        if (odd !== undefined)
            return "the program's name dialogue cannot type \"" + odd + "\": a puzzle's name holds only the letters " +
                "a to z and A to Z, digits, blanks and signs such as - _ ( )." + refused;
        const typed = page.dialogueName(stem);
        if (typed === "") return "the program's name dialogue calls \"" + stem + "\" a bad filename." + refused;
        if (typed !== name)
            return "typed when the program asks for a file, \"" + stem + "\" opens " + typed + "." + refused;
        return "";
    }

    // A file from the user's disk joins the puzzle folder under its own name, where typing that name
    // opens it. An existing puzzle is never replaced.
    document.getElementById("open-file").addEventListener("change", async event => {
        const file = event.target.files[0];
        event.target.value = "";
        if (!file || !page.fs) return;
        const stem = file.name.replace(/[.]txt$/, "");
        const name = stem + ".txt";
        const why = untypableName(stem, name);
        if (why !== "") {
            page.note(file.name + " is not opened: " + why);
            return;
        }
        if (page.fs.analyzePath(folder + "/" + name).exists) {
            page.note(file.name + " is not opened: a puzzle called " + name + " is already here.");
            return;
        }
        page.fs.writeFile(folder + "/" + name, new Uint8Array(await file.arrayBuffer()));
        listFiles();
        savedList.value = name;
        page.note(name + " is here now: type its name when the program asks for a file.");
    });

    // The program's own script: emscripten reads this object before it starts.
    window.Module = {
        canvas: canvas,
        print: text => console.log(text),
        printErr: text => console.warn(text),
    };
})();
