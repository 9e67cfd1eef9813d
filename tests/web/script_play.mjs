// The runner's script lines played in the page as a real screen gets them: touches through
// Input.dispatchTouchEvent, keys through Input.dispatchKeyEvent, and `wait` as whole frames of
// the page's stepped clock (clock=manual).
//
//   for (const c of parseScript(text))
//     if (!await playInput(browser, c)) ... the line is the caller's (screenshot, dump)

/// The script's commands: {kind, args, line}; comments and blank lines left out.
export function parseScript(text) {
  const commands = [];
  text.split('\n').forEach((raw, index) => {
    const line = raw.replace(/#.*/, '').trim();
    if (!line) return;
    const [kind, ...rest] = line.split(/\s+/);
    commands.push({kind, args: rest, line: index + 1});
  });
  return commands;
}

/// Runs `n` frames of the page's game.
export function step(browser, n) {
  return browser.evaluate(`Module._salon_web_step(${n}), true`);
}

// Design space (origin bottom left) to the page's pixels.
const toPage = (x, y) => [Number(x), 640 - Number(y)];

/// The finger, as the page has it: down or not, and where.
const finger = new WeakMap();

/// Plays `c` when it is an input or a wait and returns true; false for any other line.
export async function playInput(browser, c) {
  const at = finger.get(browser) || {down: false, x: 0, y: 0};
  finger.set(browser, at);
  const [x, y] = c.args.length >= 2 ? toPage(c.args[0], c.args[1]) : [0, 0];
  const put = async (type, px, py) => {
    await browser.touch(type, px, py);
    Object.assign(at, {down: type !== 'touchEnd', x: px, y: py});
    await step(browser, 1);
  };
  switch (c.kind) {
    case 'wait': await step(browser, Math.ceil(Number(c.args[0]) * 30 - 1e-6)); return true;
    case 'tap': await put('touchStart', x, y); await put('touchEnd', x, y); return true;
    case 'down': await put('touchStart', x, y); return true;
    case 'move': await put('touchMove', x, y); return true;
    case 'up': await put('touchEnd', x, y); return true;
    case 'rub': {
      if (!at.down) await put('touchStart', x, y);
      const [bx, by] = toPage(c.args[2], c.args[3]);
      for (let i = 0; i < Number(c.args[4]); ++i) {
        if (i % 2 === 0) await put('touchMove', x, y);
        else await put('touchMove', bx, by);
      }
      return true;
    }
    case 'key': {
      const key = c.args[0] === 'backspace' ? 'Backspace' : 'Escape';
      const code = key === 'Backspace' ? 8 : 27;
      await browser.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', key, code: key, windowsVirtualKeyCode: code});
      await browser.send('Input.dispatchKeyEvent', {type: 'keyUp', key, code: key, windowsVirtualKeyCode: code});
      await step(browser, 1);
      return true;
    }
    default: return false;
  }
}
