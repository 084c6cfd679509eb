// The page side of the programs: the keys and the presses on the canvas go into a queue the program
// takes them from, the frame it shows is scaled onto the canvas, and the puzzle folder can be filled
// from and saved to disk.
"use strict";

(function () {
    const params = new URLSearchParams(window.location.search);
    const canvas = document.getElementById("screen");
    const noteLine = document.getElementById("note");
    const savedList = document.getElementById("saved");
    const folder = "/puzzles";
    const liveRegion = document.getElementById("live");
    const shareLink = document.getElementById("share");

    const page = {
        keys: [],          // event codes not yet taken (code.* below; screen/web_backend.h reads them)
        keysTaken: 0,
        waiting: false,    // the program is waiting for a key
        wake: null,        // ends the program's wait early when a key comes
        presents: 0,
        frame: null,       // the last frame: 320 x 200 palette indices
        palette: null,     // 16 colours as 0xRRGGBB
        fs: null,          // the program's file system, once the puzzle folder is open
        storedListing: "", // the folders as they were last stored, kept by the program
        stores: 0,         // how many times the program has stored them
        keptFolders: [],   // the folders kept in the browser besides the puzzle folder (the state folder)
        status: null,      // the program's exit status once it has ended
        dialogueName: null, // the program's name dialogue: the file name it makes of a typed line
        longTouchMs: 500,  // a touch held this long is the secondary press

        push(code) {
            this.keys.push(code);
            if (this.wake) this.wake();
        },
        // The frame pixel [x, y] under a point of the window (client coordinates), through the
        // canvas's scale on the page; null off the picture.
        framePoint(clientX, clientY) {
            const box = canvas.getBoundingClientRect();
            const style = getComputedStyle(canvas);
            const size = name => parseFloat(style[name]) || 0;
            const left = box.left + size("borderLeftWidth") + size("paddingLeft");
            const top = box.top + size("borderTopWidth") + size("paddingTop");
            const width = box.right - size("borderRightWidth") - size("paddingRight") - left;
            const height = box.bottom - size("borderBottomWidth") - size("paddingBottom") - top;
            if (width <= 0 || height <= 0) return null;
            const x = Math.floor((clientX - left) * 320 / width), y = Math.floor((clientY - top) * 200 / height);
            return x >= 0 && x < 320 && y >= 0 && y < 200 ? [x, y] : null;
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
        // The program's message, into the live region for a screen reader; the same text again is
        // read out again.
        announce(text) {
            if (!liveRegion) return;
            liveRegion.textContent = "";
            liveRegion.textContent = text;
        },
        // The puzzle in play: the page's address becomes its link, without loading the page again.
        linkPuzzle(id) {
            history.replaceState(null, "", "#" + id);
            if (shareLink) {
                shareLink.href = window.location.href;
                shareLink.textContent = "link to this puzzle";
                shareLink.hidden = false;
            }
        },
        ended(name, status) {
            this.status = status;
            this.note("The " + name + " has ended. Reload the page to start it again.");
        },
    };
    window.ineq = page;

    // A whole scale, so every screen pixel is a square of canvas pixels: 3, or the largest that fits
    // the window where 3 does not; ?scale=N asks for another. A page with data-scale="fit" (the
    // player's) takes the largest that fits the window, less than one factor below the window's own
    // size, and never less than 2, so that its digits stay readable in a small window.
    function fittingScale() {
        const top = canvas.getBoundingClientRect().top + window.scrollY;
        const room = Math.min(Math.floor(window.innerWidth / 320), Math.floor((window.innerHeight - top) / 200));
        if (document.body.dataset.scale === "fit") {
            const asked = parseInt(params.get("scale"), 10);
            return asked > 0 ? asked : Math.max(2, room);
        }
        const asked = parseInt(params.get("scale") || "3", 10) || 3;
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

    // The event codes: a character's own code, the keys without one, a top-row digit typed with
    // Shift (with what the keyboard typed for it), a press on the canvas at a frame pixel.
    const code = {
        named: { Enter: 256, Backspace: 257, Escape: 258, Delete: 259, ArrowUp: 260, ArrowDown: 261,
                 ArrowLeft: 262, ArrowRight: 263 },
        shiftedDigit: (digit, typed) => (1 << 16) + (typable(typed) ? typed.charCodeAt(0) << 8 : 0) + digit.charCodeAt(0),
        press: ([x, y], secondary) => (1 << 30) + (secondary ? 1 << 29 : 0) + y * 4096 + x,
    };
    // A page whose program plays with the arrows, Delete and the pointer says so (data-input="game"
    // on its body): those then do nothing else on the page (the keys scroll nothing, the canvas opens
    // no menu and a double tap does not zoom it). Elsewhere they reach the program and do what the
    // browser does as well.
    const game = document.body.dataset.input === "game";

    function keyCode(event) {
        if (event.ctrlKey || event.metaKey || event.altKey) return null;
        if (event.key in code.named) return code.named[event.key];
        // Shift+1 is 1 wherever the layout puts the digit's key: the key's place tells.
        const digitKey = /^Digit([0-9])$/.exec(event.code);
        if (event.shiftKey && digitKey) return code.shiftedDigit(digitKey[1], event.key);
        return typable(event.key) ? event.key.charCodeAt(0) : null;
    }
    const movesThePage = key => key === "Delete" || key.startsWith("Arrow");
    document.addEventListener("keydown", event => {
        // Typing in the page's own fields is not for the program.
        if (event.target.closest && event.target.closest("input, select, textarea")) return;
        const key = keyCode(event);
        if (key === null) return;
        if (game || !movesThePage(event.key)) event.preventDefault();
        page.push(key);
    });

    // Presses on the canvas: a mouse button at once (the right one secondary); a touch or a pen when
    // it lifts, or as a secondary press once it has been held down for half a second. A touch the
    // browser takes for scrolling or zooming is cancelled and no press.
    let touch = null;  // the touch being held: { id, point, timer }
    function endTouch() {
        if (touch) clearTimeout(touch.timer);
        touch = null;
    }
    canvas.addEventListener("pointerdown", event => {
        const point = page.framePoint(event.clientX, event.clientY);
        if (event.pointerType === "mouse") {
            if (point && (event.button === 0 || event.button === 2)) page.push(code.press(point, event.button === 2));
            return;
        }
        if (!event.isPrimary) return;  // a second finger is no press of its own
        endTouch();
        if (!point) return;
        const held = { id: event.pointerId, point: point, timer: 0 };
        held.timer = setTimeout(() => {
            if (touch !== held) return;
            touch = null;
            page.push(code.press(point, true));
        }, page.longTouchMs);
        touch = held;
    });
    canvas.addEventListener("pointerup", event => {
        if (!touch || touch.id !== event.pointerId) return;
        const point = touch.point;
        endTouch();
        page.push(code.press(point, false));
    });
    canvas.addEventListener("pointercancel", event => {
        if (touch && touch.id === event.pointerId) endTouch();
    });
    canvas.addEventListener("contextmenu", event => {
        if (game) event.preventDefault();
    });
    if (game) canvas.style.touchAction = "manipulation";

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

    // A page's own buttons for a program key (the player's hint button): data-key names the key.
    for (const button of document.querySelectorAll("button[data-key]")) {
        button.addEventListener("click", () => page.push(button.dataset.key.charCodeAt(0)));
    }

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
