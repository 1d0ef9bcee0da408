'use strict';
// The login page: the pair goes to the front as JSON; the session cookie comes back.
(() => {
  const form = document.getElementById('login');
  const field = (n) => form.querySelector(`[data-name="${n}"]`);
  const say = (text) => {
    const m = field('Mensagem');
    m.textContent = text;
    m.hidden = !text;
  };
  if (new URLSearchParams(location.search).has('encerrada')) say('A sessão terminou. Entre de novo.');
  form.addEventListener('submit', async (e) => {
    e.preventDefault();
    const button = field('Entrar');
    button.disabled = true;
    say('');
    try {
      const r = await fetch('/login', {
        method: 'POST', credentials: 'same-origin', headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ Usuario: field('Usuario').value, Senha: field('Senha').value,
          Empresa: field('Empresa').value, Idioma: field('Idioma').value }),
      });
      const data = await r.json().catch(() => ({}));
      if (r.ok && data.ok) { location.replace('/'); return; }
      say(data.error || ('HTTP ' + r.status));
      field('Senha').value = '';
    } catch (err) {
      say(String(err));
    } finally {
      button.disabled = false;
    }
  });
})();
