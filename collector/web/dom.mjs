// Small helpers of the page: finding an element, showing a screen, the messages, the network
// mark.

export const $ = (id) => document.getElementById(id);

export function mostrar(tela) {
  for (const t of document.querySelectorAll('.tela')) t.hidden = t.id !== tela;
  const foco = { telaLogin: 'edtUsuario', telaContagem: 'edtEndereco' }[tela];
  if (foco) $(foco).focus();
}

export function avisoLogin(texto) {
  let p = $('msgLogin');
  if (!p) {
    p = document.createElement('p');
    p.id = 'msgLogin';
    p.className = 'mensagem';
    p.setAttribute('role', 'alert');
    $('formLogin').appendChild(p);
  }
  p.textContent = texto;
}

export function aviso(texto, ok) {
  const m = $('msgContagem');
  m.textContent = texto || '';
  m.classList.toggle('ok', !!ok);
}

export function atualizarRede() {
  const r = $('rede');
  r.textContent = navigator.onLine ? 'Conectado' : 'Sem rede';
  r.classList.toggle('offline', !navigator.onLine);
}
