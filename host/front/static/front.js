'use strict';
// The department server's part of the screens' page: every request that acts carries the
// session's token; a session that ended says so; the user may leave (Sair).
(() => {
  const token = document.querySelector('meta[name="vs-csrf"]').content;
  const plain = window.fetch.bind(window);
  const ended = () => {
    if (document.getElementById('ended')) return;
    const d = document.createElement('div');
    d.id = 'ended';
    d.dataset.form = 'SessaoEncerrada';
    d.innerHTML = '<p>A sessão terminou. Entre de novo para continuar.</p><a href="/" data-name="EntrarDeNovo">Entrar</a>';
    document.body.appendChild(d);
  };
  window.fetch = async (input, init = {}) => {
    const method = (init.method || 'GET').toUpperCase();
    if (method !== 'GET' && method !== 'HEAD') {
      const headers = new Headers(init.headers || {});
      headers.set('X-CSRF-Token', token);
      init = { ...init, headers };
    }
    const r = await plain(input, init);
    if (r.status === 410) ended();
    return r;
  };
  const logout = async () => {
    await plain('/logout', { method: 'POST', credentials: 'same-origin', headers: { 'X-CSRF-Token': token } });
    location.replace('/');
  };
  const css = document.createElement('link');
  css.rel = 'stylesheet';
  css.href = '/front.css';
  document.head.appendChild(css);
  document.addEventListener('DOMContentLoaded', () => {
    const b = document.createElement('button');
    b.type = 'button';
    b.id = 'logout';
    b.dataset.name = 'Sair';
    b.textContent = 'Sair';
    b.addEventListener('click', logout);
    document.body.appendChild(b);
  });
})();
