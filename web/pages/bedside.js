'use strict';
// The bedside round: login, the round of a slot, a patient's slot and its
// save, on the JSON interface of `kelvaro serve`. What the nurse typed is
// held in the page only (never in the browser's storage, which a shared ward
// device keeps); a session that timed out brings the login over the page and
// the request goes on after it.
(() => {
  const $ = (id) => document.getElementById(id);
  let csrf = '';
  let loginWaiters = [];
  const round = { date: '', slot: '', section: '' };
  let patient = null; // {serial, date, slot, seen}

  function query(extra) {
    const params = new URLSearchParams();
    for (const [key, value] of Object.entries(Object.assign({}, round, extra))) {
      if (value !== '' && value !== null && value !== undefined) params.set(key, value);
    }
    return params.toString();
  }

  async function send(method, path, body) {
    const options = { method, headers: {}, credentials: 'same-origin', cache: 'no-store' };
    if (method === 'POST') {
      options.headers['Content-Type'] = 'application/json';
      options.headers['X-CSRF-Token'] = csrf;
      options.body = JSON.stringify(body || {});
    }
    let response;
    try {
      response = await fetch(path, options);
    } catch (error) {
      return { status: 0, data: { error: '无法连接服务器，请稍后再试' } };
    }
    let data = {};
    try {
      data = await response.json();
    } catch (error) {
      data = {};
    }
    return { status: response.status, data };
  }

  // A request that waits for a new login when the session has ended.
  async function api(method, path, body) {
    for (;;) {
      const answer = await send(method, path, body);
      if (answer.status !== 401 || !answer.data.login) return answer;
      await needLogin(csrf ? '登录已超时，请重新登录。已录入的数值仍保留。' : '');
    }
  }

  // Requests that meet the ended session at once (a check and the save)
  // wait for the one login: the first one's note and what the nurse has
  // begun to type in the login stay.
  function needLogin(note) {
    if ($('login').hidden) {
      csrf = '';
      $('login-note').textContent = note;
      $('login-message').textContent = '';
      $('login-user').value = '';
      $('login-password').value = '';
      $('login').hidden = false;
      $('login-user').focus();
    }
    return new Promise((resolve) => loginWaiters.push(resolve));
  }

  $('login-form').addEventListener('submit', async (event) => {
    event.preventDefault();
    const answer = await send('POST', '/api/login', {
      user: $('login-user').value,
      password: $('login-password').value,
    });
    $('login-password').value = '';
    if (answer.status !== 200) {
      $('login-message').textContent = answer.data.error || '登录失败';
      $('login-password').focus();
      return;
    }
    showUser(answer.data);
    $('login').hidden = true;
    const waiting = loginWaiters;
    loginWaiters = [];
    waiting.forEach((resolve) => resolve());
  });

  function showUser(session) {
    csrf = session.csrf;
    $('who').textContent = session.user + (session.section ? '（' + session.section + '）' : '');
    $('logout').hidden = false;
  }

  $('logout').addEventListener('click', async () => {
    await send('POST', '/api/logout', {});
    patient = null;
    $('who').textContent = '';
    $('logout').hidden = true;
    $('patient').hidden = true;
    $('round').hidden = true;
    await needLogin('已退出');
    await showRound();
  });

  // Asks with the buttons given, the first (the safe answer) focused;
  // resolves to the value of the button pressed.
  function ask(text, lines, buttons) {
    $('question-text').textContent = text;
    const list = $('question-lines');
    list.replaceChildren(...lines.map((line) => {
      const item = document.createElement('li');
      item.textContent = line;
      return item;
    }));
    const row = $('question').querySelector('.buttons');
    return new Promise((resolve) => {
      row.replaceChildren(...buttons.map((button, index) => {
        const element = document.createElement('button');
        element.type = 'button';
        element.textContent = button.label;
        if (index === 0) element.className = 'primary';
        element.addEventListener('click', () => {
          $('question').hidden = true;
          resolve(button.value);
        });
        return element;
      }));
      $('question').hidden = false;
      row.firstChild.focus();
    });
  }

  function cell(row, text, className) {
    const td = document.createElement('td');
    if (className) td.className = className;
    td.textContent = text;
    row.appendChild(td);
    return td;
  }

  function fillSelect(select, items, chosen) {
    select.replaceChildren(...items.map(([value, label]) => {
      const option = document.createElement('option');
      option.value = value;
      option.textContent = label;
      return option;
    }));
    select.value = chosen;
  }

  async function showRound(message) {
    patient = null;
    const answer = await api('GET', '/api/round?' + query({}));
    $('patient').hidden = true;
    $('round').hidden = false;
    $('round-message').textContent = message || answer.data.error || '';
    if (answer.status !== 200) return;
    const data = answer.data;
    round.date = data.date;
    round.slot = String(data.slot);
    round.section = data.section;
    $('date').value = data.date;
    fillSelect($('slot'), data.slots.map((caption, index) => [String(index), caption + '点']),
      round.slot);
    const administrator = data.sections.length > 0;
    $('section').hidden = $('section-label').hidden = !administrator;
    if (administrator) fillSelect($('section'), data.sections.map((s) => [s, s]), data.section);
    const body = $('patients').tBodies[0];
    body.replaceChildren(...data.patients.map((p) => {
      const row = document.createElement('tr');
      if (p.serial === data.next) row.className = 'next';
      cell(row, p.bed);
      cell(row, p.name);
      const due = cell(row, p.due ? '应测' : (p.times ? '' : '—'));
      if (p.reason) {
        const reason = document.createElement('span');
        reason.className = 'reason';
        reason.textContent = p.reason + ' ' + p.times + '次/日';
        due.appendChild(reason);
      }
      cell(row, p.recorded ? '已录' : '未录', p.recorded ? 'recorded' : 'missing');
      cell(row, p.score.brief || '—', p.score.level >= 0 ? 'level-' + p.score.level : '');
      row.addEventListener('click', () => openPatient(p.serial));
      return row;
    }));
    $('serial').value = '';
    $('serial').focus();
  }

  $('search').addEventListener('submit', (event) => {
    event.preventDefault();
    const serial = $('serial').value.trim();
    if (serial) openPatient(serial);
  });
  $('date').addEventListener('change', () => { round.date = $('date').value; showRound(); });
  $('slot').addEventListener('change', () => { round.slot = $('slot').value; showRound(); });
  $('section').addEventListener('change', () => { round.section = $('section').value; showRound(); });
  $('back').addEventListener('click', () => showRound());

  const inputs = () => Array.from($('values').querySelectorAll('[data-key]'));

  function typedValues() {
    const values = {};
    for (const input of inputs()) values[input.dataset.key] = input.value.trim();
    return values;
  }

  function showValues(data) {
    fillSelect($('v-route'), data.routes.map((r) => [r, r]), data.values.route);
    fillSelect($('v-consciousness'), [['', '']].concat(data.consciousnessLevels.map((c) => [c, c])),
      data.values.consciousness || '');
    $('p-score').textContent = data.score && data.score.summary ? '预警评分：' + data.score.summary : '';
    for (const input of inputs()) input.value = data.values[input.dataset.key] || '';
    patient.seen = data.seen;
    markDoubtful({});
  }

  function markDoubtful(doubtful) {
    for (const input of inputs()) {
      const reason = doubtful[input.dataset.key] || '';
      input.classList.toggle('doubtful', reason !== '');
      const note = $('d-' + input.dataset.key);
      if (note) note.textContent = reason;
    }
  }

  async function openPatient(serial) {
    const answer = await api('GET', '/api/patient?' + query({ serial }));
    if (answer.status !== 200) {
      $('round-message').textContent = answer.data.error || '无法打开';
      $('serial').select();
      return;
    }
    const data = answer.data;
    patient = { serial: data.serial, date: data.date, slot: data.slot, seen: data.seen };
    $('p-name').textContent = data.name;
    $('p-bed').textContent = data.bed;
    $('p-serial').textContent = data.serial;
    $('p-age').textContent = data.age;
    $('p-slot').textContent = data.date + ' ' + data.caption + '点';
    $('save-message').textContent = '';
    showValues(data);
    $('round').hidden = true;
    $('patient').hidden = false;
    $('v-temperature').focus();
  }

  function patientQuery() {
    return query({ serial: patient.serial, date: patient.date, slot: patient.slot });
  }

  // The value checks of the workstation, as each value is typed.
  async function checkValues() {
    if (!patient) return;
    const answer = await api('POST', '/api/check?' + patientQuery(), { values: typedValues() });
    if (answer.status === 200) markDoubtful(answer.data.doubtful);
  }
  for (const input of inputs()) input.addEventListener('change', checkValues);

  // Enter goes on to the next value; on the last it saves.
  $('values').addEventListener('keydown', (event) => {
    if (event.key !== 'Enter' || event.target.tagName !== 'INPUT') return;
    const fields = inputs().filter((input) => input.tagName === 'INPUT');
    const next = fields[fields.indexOf(event.target) + 1];
    if (!next) return;
    event.preventDefault();
    next.focus();
  });

  function conflictLines(stored, typed) {
    const lines = [];
    for (const input of inputs()) {
      const key = input.dataset.key;
      if ((stored[key] || '') !== (typed[key] || '')) {
        const label = input.labels.length ? input.labels[0].textContent : input.getAttribute('aria-label');
        lines.push(label + '：已保存的 ' + (stored[key] || '（空）') + '，您录入的 ' + (typed[key] || '（空）'));
      }
    }
    return lines;
  }

  async function save() {
    const values = typedValues();
    let confirm = false;
    $('save-message').className = 'message';
    $('save-message').textContent = '';
    for (;;) {
      $('save').disabled = true;
      const answer = await api('POST', '/api/save?' + patientQuery(),
        { values, seen: patient.seen, confirm });
      $('save').disabled = false;
      if (answer.status === 200) {
        showValues(answer.data);
        $('save-message').className = 'message ok';
        $('save-message').textContent = '已保存';
        return;
      }
      $('save-message').className = 'message';
      if (answer.status === 422 && answer.data.doubtful) {
        const yes = await ask('以下数值无法在体温单上绘制或超出常见范围，仍要保存吗?',
          answer.data.doubtful, [{ label: '否', value: false }, { label: '是', value: true }]);
        if (!yes) {
          await checkValues();
          const first = $('values').querySelector('.doubtful');
          if (first) first.focus();
          return;
        }
        confirm = true;
        continue;
      }
      if (answer.status === 409 && answer.data.seen) {
        const seen = answer.data.seen;
        const who = seen.operator ? '已被 ' + seen.operator + ' 于 ' + seen.date + ' 修改。' : '已被修改。';
        const choice = await ask(patient.date + ' 的数据在您打开后' + who,
          conflictLines(answer.data.values, values),
          [{ label: '返回', value: 'back' }, { label: '采用已保存的', value: 'stored' },
            { label: '保存我录入的', value: 'mine' }]);
        if (choice === 'mine') {
          patient.seen = seen;
          continue;
        }
        if (choice === 'stored') {
          const optionsOf = (id) => Array.from($(id).options).map((o) => o.value).filter((v) => v);
          showValues({ routes: optionsOf('v-route'), consciousnessLevels: optionsOf('v-consciousness'),
            values: answer.data.values, seen });
          $('save-message').textContent = '已取用他人保存的数据';
        } else {
          $('save-message').textContent = '未保存：此时间点的数据已被他人修改';
        }
        return;
      }
      $('save-message').textContent = answer.data.error || '保存失败';
      return;
    }
  }
  $('values').addEventListener('submit', (event) => {
    event.preventDefault();
    save();
  });

  async function start() {
    const answer = await api('GET', '/api/session');
    if (answer.status === 200) showUser(answer.data);
    await showRound();
  }
  start();
})();
