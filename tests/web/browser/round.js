'use strict';
// The bedside round in a real Chromium at a phone's size (360 x 640): a nurse
// logs in, sees her round, scans (types) an admission number, types values
// with the keyboard, confirms a doubtful one and saves; a second browser
// finds them in its list, the database holds them, and a session ended
// meanwhile asks for a login over the page that keeps what was typed. At a
// phone's and at a tablet's size (768 x 1024) the login, the round and a
// patient's slot are usable by touch: nothing scrolls sideways, every
// control and row is at least 44 px each way, and every field is found by
// its label.
//
//   node round.js KELVARO_PROGRAM [SCREENSHOT_DIR]
//
// Every wait is on a condition the page shows, never on time.
const { execFileSync, spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const assert = require('node:assert/strict');

const chromium = process.env.KELVARO_CHROMIUM || '/usr/bin/chromium';
let puppeteer;
try {
  puppeteer = require('puppeteer-core');
} catch (error) {
  puppeteer = null;
}
if (!puppeteer || !fs.existsSync(chromium)) {
  console.log('skipped: needs Chromium and the npm packages of scripts/setup');
  process.exit(Number(process.env.KELVARO_BROWSER_SKIP || 0));
}

const program = path.resolve(process.argv[2]);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kelvaro-bedside-'));
const shots = process.argv[3] ? path.resolve(process.argv[3]) : path.join(work, 'shots');
fs.mkdirSync(shots, { recursive: true });
const home = path.join(work, 'h');
const phone = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const tablet = { width: 768, height: 1024, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const slotFields = ['体温', '脉搏', '心率', '呼吸', '血压', '血氧', '吸氧', '意识', '疼痛', '物理降温'];

function kelvaro(...args) {
  return execFileSync(program, ['--home', home, ...args], { cwd: work, encoding: 'utf8' });
}

function sql(statement) {
  return execFileSync('sqlite3', [path.join(home, 'QMDB.mdb'), statement], { encoding: 'utf8' }).trim();
}

function startServer() {
  execFileSync('openssl', ['req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1',
    '-nodes', '-days', '2', '-subj', '/CN=localhost', '-keyout', path.join(work, 'key.pem'),
    '-out', path.join(work, 'cert.pem')], { stdio: 'ignore' });
  const server = spawn(program, ['--home', home, 'serve', '--port', '0', '--tls-cert', 'cert.pem',
    '--tls-key', 'key.pem'], { cwd: work, stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (bytes) => {
      out += bytes;
      const listening = /正在监听 (https:\/\/\S+)/.exec(out);
      if (listening) resolve({ server, url: listening[1].replace('127.0.0.1', 'localhost') + '/' });
    });
    server.on('exit', (code) => reject(new Error('serve ended with ' + code)));
  });
}

async function newDevice(browser, viewport) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  page.on('pageerror', (error) => { throw error; });
  return page;
}

const newPhone = (browser) => newDevice(browser, phone);

const field = (page, name) => page.waitForSelector(`::-p-aria(${name})`, { visible: true });
const button = (page, name) => page.waitForSelector(`::-p-aria(${name}[role="button"])`, { visible: true });

async function logIn(page, user, password) {
  await (await field(page, '用户代码')).type(user);
  await (await field(page, '密码')).type(password);
  await (await button(page, '登录')).click();
  await page.waitForSelector('#login', { hidden: true });
}

async function typeInto(page, name, text) {
  const input = await field(page, name);
  await input.click({ count: 3 });
  await page.keyboard.press('Backspace');
  await page.keyboard.type(text);
}

// What a finger cannot use on the view shown: a page wider than the screen,
// a visible control or row smaller than 44 px either way.
async function assertUsable(page, view) {
  const problems = await page.evaluate(() => {
    const found = [];
    const width = document.documentElement.scrollWidth;
    if (width > window.innerWidth) found.push(`scrolls sideways (${width} > ${window.innerWidth})`);
    for (const element of document.querySelectorAll('button, input, select, #patients tbody tr')) {
      const box = element.getBoundingClientRect();
      if (box.width === 0 && box.height === 0) continue; // not shown
      if (box.width < 44 || box.height < 44) {
        const name = element.id || element.textContent.trim().slice(0, 12);
        found.push(`${name} ${Math.round(box.width)}x${Math.round(box.height)}`);
      }
    }
    return found;
  });
  assert.deepEqual(problems, [], `${view}: ${problems.join('; ')}`);
}

// Login, round and a patient's slot on a device of `viewport`, its views
// checked for touch and screenshot as `name`-*.png.
async function walkUsable(browser, url, viewport, name, patient) {
  const page = await newDevice(browser, viewport);
  await page.goto(url);
  await field(page, '用户代码');
  await assertUsable(page, `${name} login`);
  await page.screenshot({ path: path.join(shots, `${name}-1-login.png`) });
  await logIn(page, 'nurse1', '123456');
  await page.waitForSelector('#patients tbody tr');
  await assertUsable(page, `${name} round`);
  await page.screenshot({ path: path.join(shots, `${name}-2-round.png`) });
  await (await field(page, '住院号')).type(patient + '\n');
  await page.waitForFunction((serial) => document.getElementById('p-serial').textContent === serial,
    {}, patient);
  for (const label of slotFields) await field(page, label);
  await assertUsable(page, `${name} slot`);
  await page.screenshot({ path: path.join(shots, `${name}-3-slot.png`), fullPage: true });
  await page.browserContext().close();
}

async function main() {
  kelvaro('init-db', '--demo', '--admin-password', 'pw');
  const section = '内科一病区';
  const patient = sql(`select SerialNumber from tblInPatientInfo where InHospitalSection='${section}' ` +
    'and CurrentStatus=1 order by SerialNumber limit 1');
  const { server, url } = await startServer();
  const browser = await puppeteer.launch({
    executablePath: chromium,
    args: ['--no-sandbox', '--headless', '--disable-gpu', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run', '--ignore-certificate-errors',
      `--user-data-dir=${fs.mkdtempSync(path.join(work, 'chromium-'))}`],
  });
  try {
    await walkUsable(browser, url, phone, 'phone', patient);
    await walkUsable(browser, url, tablet, 'tablet', patient);

    const page = await newPhone(browser);
    await page.goto(url);
    await field(page, '用户代码');
    await page.screenshot({ path: path.join(shots, '1-login.png') });
    await logIn(page, 'nurse1', '123456');
    await page.waitForSelector('#patients tbody tr');
    await page.screenshot({ path: path.join(shots, '2-round.png') });

    // The wristband scanner types the number and Enter.
    await (await field(page, '住院号')).type(patient + '\n');
    await page.waitForFunction((serial) => document.getElementById('p-serial').textContent === serial,
      {}, patient);
    await typeInto(page, '体温', '39.6');
    await page.keyboard.press('Tab'); // the route keeps 腋表
    await page.keyboard.press('Tab');
    await page.keyboard.type('300'); // 脉搏: doubtful
    await page.keyboard.press('Tab');
    await page.keyboard.type('96');
    await typeInto(page, '呼吸', '22');
    await typeInto(page, '血压', '128/84');
    await page.waitForSelector('input.doubtful');
    await page.screenshot({ path: path.join(shots, '3-slot.png') });
    await (await button(page, '保存')).click();
    await page.waitForSelector('#question', { visible: true });
    const asked = await page.$eval('#question', (box) => box.textContent);
    assert.match(asked, /脉搏：300/);
    await page.screenshot({ path: path.join(shots, '4-doubtful.png') });
    await (await button(page, '是')).click();
    await page.waitForFunction(() => document.getElementById('save-message').textContent === '已保存');

    // In the database: the history's 床旁录入, in the nurse's name.
    const history = kelvaro('history', '--serial', patient);
    assert.match(history, /床旁录入/);
    assert.match(history, /nurse1/);
    assert.match(sql("select count(*) from tblAuditLog where Workstation like '床旁:%' " +
      "and Operation='保存体温数据'"), /^1$/);

    // A second nurse's browser finds him recorded in the round.
    const second = await newPhone(browser);
    await second.goto(url);
    await logIn(second, 'nurse1', '123456');
    await second.waitForSelector('#patients tbody tr');
    const rows = await second.$$eval('#patients tbody tr', (trs) => trs.map((tr) => tr.textContent));
    assert.ok(rows.some((row) => row.includes('已录')), rows.join('\n'));

    // The session ends meanwhile; the login comes over the page, and what
    // was typed is still there after it.
    await typeInto(page, '体温', '38.1');
    // The check of what was typed is answered before the session ends, so
    // that it is 保存 that meets the ended session.
    await page.waitForNetworkIdle();
    sql('delete from tblBedsideSession');
    await (await button(page, '保存')).click();
    await field(page, '用户代码');
    await page.screenshot({ path: path.join(shots, '5-timeout.png') });
    assert.match(await page.$eval('#login-note', (note) => note.textContent), /已录入的数值仍保留/);
    assert.equal(await page.$eval('#v-temperature', (input) => input.value), '38.1');
    await logIn(page, 'nurse1', '123456');
    await page.waitForFunction(() => document.getElementById('save-message').textContent === '已保存'
      || document.getElementById('question').hidden === false);
    if (await page.$eval('#question', (box) => !box.hidden)) await (await button(page, '是')).click();
    await page.waitForFunction(() => document.getElementById('save-message').textContent === '已保存');
    assert.equal(await page.$eval('#v-temperature', (input) => input.value), '38.1');
    assert.match(kelvaro('history', '--serial', patient), /39\.6,38\.1/);
    await page.screenshot({ path: path.join(shots, '6-saved.png') });
    console.log('bedside round in Chromium: passed; screenshots in ' + shots);
  } finally {
    await browser.close();
    server.kill('SIGTERM');
    await new Promise((resolve) => server.once('exit', resolve));
    if (!shots.startsWith(work)) fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
