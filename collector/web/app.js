'use strict';
// Counting on a phone or handheld: the pending counts live in IndexedDB until the service
// stored them; every batch carries an id made here, so a resend is never stored twice.

// ------------------------------------------------------------------ IndexedDB

const Banco = (() => {
  let aberto = null;
  function abrir() {
    if (!aberto) {
      aberto = new Promise((ok, falha) => {
        const req = indexedDB.open('arvio-coletor', 1);
        req.onupgradeneeded = () => {
          const db = req.result;
          db.createObjectStore('pendentes', { keyPath: 'chave' });
          db.createObjectStore('envios', { keyPath: 'id' });
          db.createObjectStore('gravadas', { keyPath: 'n', autoIncrement: true });
          db.createObjectStore('estado', { keyPath: 'nome' });
        };
        req.onsuccess = () => ok(req.result);
        req.onerror = () => falha(req.error);
      });
    }
    return aberto;
  }
  async function transacao(lojas, modo, trabalho) {
    const db = await abrir();
    return new Promise((ok, falha) => {
      const t = db.transaction(lojas, modo);
      let resultado;
      t.oncomplete = () => ok(resultado);
      t.onerror = () => falha(t.error);
      t.onabort = () => falha(t.error);
      resultado = trabalho(t);
    });
  }
  function todos(loja) {
    return transacao([loja], 'readonly', (t) => {
      const saida = [];
      t.objectStore(loja).openCursor().onsuccess = (e) => {
        const c = e.target.result;
        if (c) { saida.push(c.value); c.continue(); }
      };
      return saida;
    });
  }
  return { transacao, todos };
})();

// ------------------------------------------------------------------ state

const Estado = {
  token: localStorage.getItem('coletor.token') || '',
  nome: localStorage.getItem('coletor.nome') || '',
  inventario: JSON.parse(localStorage.getItem('coletor.inventario') || 'null'),
  lotes: [],         // lots at the typed address (from the service)
  exibirEstoque: false,
  enviando: false,
  motivoEspera: '', // why the waiting batches were not taken yet (database unavailable, busy)
};

function guardarSessao() {
  localStorage.setItem('coletor.token', Estado.token);
  localStorage.setItem('coletor.nome', Estado.nome);
  localStorage.setItem('coletor.inventario', JSON.stringify(Estado.inventario));
}

const $ = (id) => document.getElementById(id);

function idNovo() {
  const b = new Uint8Array(16);
  crypto.getRandomValues(b);
  return Array.from(b, (x) => x.toString(16).padStart(2, '0')).join('');
}

// ------------------------------------------------------------------ service

class ErroRede extends Error {}
class ErroServico extends Error {
  constructor(status, corpo) { super((corpo && corpo.erro) || ('Erro ' + status)); this.status = status; this.corpo = corpo || {}; }
}

async function api(metodo, caminho, corpo) {
  const opcoes = { method: metodo, headers: {}, cache: 'no-store' };
  if (Estado.token) opcoes.headers.Authorization = 'Bearer ' + Estado.token;
  if (corpo !== undefined) { opcoes.headers['Content-Type'] = 'application/json'; opcoes.body = JSON.stringify(corpo); }
  let r;
  try {
    r = await fetch(caminho, opcoes);
  } catch (e) {
    throw new ErroRede('Sem rede');
  }
  let json = null;
  try { json = await r.json(); } catch (e) { json = null; }
  if (r.status === 401 && caminho !== '/api/login') {
    sessaoPerdida(json && json.erro);
    throw new ErroServico(401, json);
  }
  if (!r.ok) throw new ErroServico(r.status, json);
  return json;
}

function sessaoPerdida(mensagem) {
  Estado.token = '';
  guardarSessao();
  mostrar('telaLogin');
  $('msgContagem').textContent = '';
  if (mensagem) avisoLogin(mensagem);
}

// ------------------------------------------------------------------ screens

function mostrar(tela) {
  for (const t of document.querySelectorAll('.tela')) t.hidden = t.id !== tela;
  const foco = { telaLogin: 'edtUsuario', telaContagem: 'edtEndereco' }[tela];
  if (foco) $(foco).focus();
}

function avisoLogin(texto) {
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

function aviso(texto, ok) {
  const m = $('msgContagem');
  m.textContent = texto || '';
  m.classList.toggle('ok', !!ok);
}

function atualizarRede() {
  const r = $('rede');
  r.textContent = navigator.onLine ? 'Conectado' : 'Sem rede';
  r.classList.toggle('offline', !navigator.onLine);
}

async function entrar(ev) {
  ev.preventDefault();
  avisoLogin('');
  try {
    const r = await api('POST', '/api/login', { usuario: $('edtUsuario').value.trim(), senha: $('edtSenha').value });
    Estado.token = r.token;
    Estado.nome = r.nome;
    $('edtSenha').value = '';
    guardarSessao();
    await depoisDoLogin();
  } catch (e) {
    avisoLogin(e instanceof ErroRede ? 'Sem rede: não é possível entrar agora.' : e.message);
    $('edtSenha').select();
  }
}

async function depoisDoLogin() {
  enviarTudo(); // batches left from before the login
  if (Estado.inventario) return abrirContagem();
  return listarInventarios();
}

async function listarInventarios() {
  $('lblUsuario').textContent = Estado.nome;
  mostrar('telaInventarios');
  const lista = $('listaInventarios');
  lista.replaceChildren();
  try {
    const r = await api('GET', '/api/inventarios');
    if (!r.inventarios.length) {
      const li = document.createElement('li');
      li.textContent = 'Nenhum inventário aberto para contagem.';
      lista.appendChild(li);
    }
    for (const inv of r.inventarios) {
      const li = document.createElement('li');
      const b = document.createElement('button');
      b.type = 'button';
      b.className = 'inventario';
      const data = inv.data ? inv.data.split('-').reverse().join('/') : '';
      b.textContent = `Inventário ${inv.codigo} · ${inv.tipo} · ${data} · ${inv.situacao}`;
      b.addEventListener('click', () => { Estado.inventario = { codigo: inv.codigo, tipo: inv.tipo }; guardarSessao(); abrirContagem(); });
      li.appendChild(b);
      lista.appendChild(li);
    }
    if (r.inventarios.length) lista.querySelector('button').focus();
  } catch (e) {
    if (!(e instanceof ErroServico && e.status === 401)) {
      const li = document.createElement('li');
      li.textContent = e instanceof ErroRede ? 'Sem rede: a lista aparece quando a rede voltar.' : e.message;
      lista.appendChild(li);
    }
  }
}

async function abrirContagem() {
  $('lblInventario').textContent = `Inventário ${Estado.inventario.codigo}`;
  $('lblContador').textContent = Estado.nome;
  mostrar('telaContagem');
  limparCampos(false);
  await desenhar();
  api('GET', '/api/sessao').then((s) => { Estado.exibirEstoque = !!s.exibirEstoque; }).catch(() => {});
}

// ------------------------------------------------------------------ the count entry

function limparCampos(manterEndereco) {
  for (const id of ['edtProduto', 'edtLote', 'edtFabricacao', 'edtVencimento', 'edtQuantidade']) $(id).value = '';
  if (!manterEndereco) { $('edtEndereco').value = ''; Estado.lotes = []; $('lotesEndereco').replaceChildren(); }
  $('lblProduto').textContent = '';
  $('datasLote').hidden = true;
}

function campos() {
  return {
    endereco: $('edtEndereco').value.trim(),
    produto: $('edtProduto').value.trim(),
    lote: $('edtLote').value.replace(/\s+/g, ''),
    fabricacao: $('edtFabricacao').value,
    vencimento: $('edtVencimento').value,
    quantidade: $('edtQuantidade').value.trim(),
  };
}

// The lots of the product at the address, when the service can be reached.
async function consultarEndereco() {
  const c = campos();
  Estado.lotes = [];
  $('lotesEndereco').replaceChildren();
  if (!c.endereco || !Estado.inventario) return;
  try {
    const q = new URLSearchParams({ inventario: Estado.inventario.codigo, endereco: c.endereco, produto: c.produto });
    const r = await api('GET', '/api/endereco?' + q.toString());
    Estado.lotes = r.lotes || [];
    for (const l of Estado.lotes) {
      const o = document.createElement('option');
      o.value = l.lote;
      if (Estado.exibirEstoque && l.qtdEstoque !== undefined) o.label = `${l.lote} (estoque ${l.qtdEstoque})`;
      $('lotesEndereco').appendChild(o);
    }
    if (c.produto && Estado.lotes.length && !$('edtLote').value) $('edtLote').value = Estado.lotes[0].lote;
    aviso('');
  } catch (e) {
    if (e instanceof ErroServico && e.status !== 401) aviso(e.message);
  }
}

async function consultarProduto() {
  const c = campos();
  $('lblProduto').textContent = '';
  if (!c.produto || !Estado.inventario) return;
  try {
    const q = new URLSearchParams({ inventario: Estado.inventario.codigo, codigo: c.produto });
    const r = await api('GET', '/api/produto?' + q.toString());
    $('lblProduto').textContent = `${r.produto} · ${r.nome}`;
  } catch (e) {
    if (e instanceof ErroServico && e.status !== 401) aviso(e.message);
  }
}

function loteConhecido(lote) { return Estado.lotes.some((l) => l.lote === lote); }

// Enter moves on, as a scanner that types the code and Enter expects.
async function aoEnter(ev) {
  if (ev.key !== 'Enter') return;
  ev.preventDefault();
  const id = ev.target.id;
  if (id === 'edtEndereco') {
    if (!campos().endereco) return;
    $('edtProduto').focus();
    consultarEndereco();
  } else if (id === 'edtProduto') {
    if (!campos().produto) { await adicionar(true); return; }
    $('edtLote').focus();
    await Promise.all([consultarProduto(), consultarEndereco()]);
    $('edtLote').select();
  } else if (id === 'edtLote') {
    const lote = campos().lote;
    const novo = lote && Estado.lotes.length > 0 && !loteConhecido(lote);
    $('datasLote').hidden = !novo && !(lote && !navigator.onLine);
    (novo ? $('edtFabricacao') : $('edtQuantidade')).focus();
  } else if (id === 'edtFabricacao') {
    $('edtVencimento').focus();
  } else if (id === 'edtVencimento') {
    $('edtQuantidade').focus();
  } else if (id === 'edtQuantidade') {
    await adicionar(false);
  }
}

function chaveDe(l) { return [l.inventario, l.produto, l.endereco, l.lote].join('|'); }

// "Adicionar": a product at an address keeps its lot and quantity; a product without address
// and an address counted empty store 0. The same product, address and lot again replaces
// the pending quantity.
async function adicionar(enderecoVazio) {
  const c = campos();
  aviso('');
  if (enderecoVazio) { c.produto = ''; c.lote = ''; }
  if (!c.endereco && !c.produto) { aviso('Localização inválida!'); $('edtEndereco').focus(); return; }
  let quantidade = 0;
  if (c.produto && c.endereco) {
    if (!/^\d{1,7}$/.test(c.quantidade)) { aviso('Quantidade inválida!'); $('edtQuantidade').focus(); return; }
    quantidade = parseInt(c.quantidade, 10);
  }
  const linha = {
    inventario: Estado.inventario.codigo,
    produto: c.produto,
    endereco: c.endereco,
    lote: c.produto && !c.endereco ? '' : c.lote, // a lot without product: the service refuses it
    quantidade,
  };
  if (linha.lote && !loteConhecido(linha.lote)) {
    if (c.fabricacao) linha.fabricacao = c.fabricacao;
    if (c.vencimento) linha.vencimento = c.vencimento;
  }
  // The service's checks, when it can be reached; offline the line waits for them.
  if (navigator.onLine) {
    try {
      const r = await api('POST', '/api/conferir', { inventario: linha.inventario, linha });
      linha.nome = r.nome || '';
      if (r.produto) linha.produtoAchado = r.produto;
    } catch (e) {
      // A refused line is fixed now; without the service (network, session, server) the
      // line waits in the list and the batch is checked when sent.
      if (e instanceof ErroServico && e.status === 422) { aviso(e.message); return; }
    }
  }
  linha.chave = chaveDe(linha);
  linha.quando = Date.now();
  await Banco.transacao(['pendentes', 'estado'], 'readwrite', (t) => {
    t.objectStore('pendentes').put(linha);
    if (!navigator.onLine) t.objectStore('estado').put({ nome: 'aguardandoRede', valor: true });
  });
  aviso(navigator.onLine ? 'Adicionado.' : 'Adicionado sem rede: será enviado quando a rede voltar.', true);
  limparCampos(true);
  await desenhar();
  $('edtEndereco').focus();
  $('edtEndereco').select();
}

// ------------------------------------------------------------------ sending

// "Enviar": the pending lines of the inventory become one batch with a new id, kept until
// the service answers it.
async function enviar() {
  const pendentes = (await Banco.todos('pendentes')).filter((l) => l.inventario === Estado.inventario.codigo);
  if (!pendentes.length) { aviso('Não há dados de contagem para salvar.'); return; }
  await formarEnvio(pendentes);
  await enviarTudo();
}

async function formarEnvio(linhas) {
  const envio = { id: idNovo(), inventario: linhas[0].inventario, linhas, estado: 'aguardando', quando: Date.now() };
  await Banco.transacao(['pendentes', 'envios'], 'readwrite', (t) => {
    for (const l of linhas) t.objectStore('pendentes').delete(l.chave);
    t.objectStore('envios').put(envio);
  });
  return envio;
}

function corpoDoEnvio(envio) {
  return {
    id: envio.id,
    inventario: envio.inventario,
    linhas: envio.linhas.map((l) => {
      const o = { produto: l.produto, endereco: l.endereco, lote: l.lote, quantidade: l.quantidade };
      if (l.fabricacao) o.fabricacao = l.fabricacao;
      if (l.vencimento) o.vencimento = l.vencimento;
      return o;
    }),
  };
}

// Sends every batch still waiting, one after the other. A batch the service refused stays
// with its message until corrected or discarded; a batch that met no network waits.
async function enviarTudo() {
  if (Estado.enviando || !Estado.token) return;
  Estado.enviando = true;
  try {
    const envios = (await Banco.todos('envios')).filter((e) => e.estado === 'aguardando');
    envios.sort((a, b) => a.quando - b.quando);
    for (const envio of envios) {
      try {
        const r = await api('POST', '/api/contagens', corpoDoEnvio(envio));
        await Banco.transacao(['envios', 'gravadas'], 'readwrite', (t) => {
          t.objectStore('envios').delete(envio.id);
          r.linhas.forEach((l, i) => t.objectStore('gravadas').put({
            inventario: envio.inventario, endereco: l.endereco, produto: l.produto || '', nome: l.nome || '',
            lote: l.lote, quantidade: envio.linhas[i] ? envio.linhas[i].quantidade : l.quantidade, resultado: l.resultado, envio: envio.id,
          }));
        });
      } catch (e) {
        if (e instanceof ErroRede) { await marcarAguardandoRede(true); tentarDeNovo(); break; }
        if (e instanceof ErroServico && recusaDefinitiva(e.status)) {
          envio.estado = 'recusado';
          envio.erro = e.message;
          envio.linhaRecusada = typeof e.corpo.linha === 'number' ? e.corpo.linha : -1;
          await Banco.transacao(['envios'], 'readwrite', (t) => t.objectStore('envios').put(envio));
          continue;
        }
        if (e instanceof ErroServico && e.status === 401) break; // sent again after the next login
        // Busy, database unavailable, a proxy between: the batch stays and goes again soon.
        Estado.motivoEspera = e.message;
        tentarDeNovo();
        break;
      }
      Estado.motivoEspera = '';
    }
    if (!(await Banco.todos('envios')).some((e) => e.estado === 'aguardando')) await marcarAguardandoRede(false);
  } finally {
    Estado.enviando = false;
    if ($('telaContagem').hidden === false) await desenhar();
  }
}

// Only what the service refused by its rules (or could never take) ends a batch's sending;
// everything else is a passing failure.
function recusaDefinitiva(status) {
  return status === 422 || (status >= 400 && status < 500 && ![401, 408, 429].includes(status));
}

// A batch that met no network is tried again soon, then less and less often.
let atrasoNovaTentativa = 1000;
let novaTentativa = null;
function tentarDeNovo() {
  if (novaTentativa) return;
  novaTentativa = setTimeout(() => { novaTentativa = null; enviarTudo(); }, atrasoNovaTentativa);
  atrasoNovaTentativa = Math.min(atrasoNovaTentativa * 2, 30000);
}

function marcarAguardandoRede(valor) {
  if (!valor) atrasoNovaTentativa = 1000;
  return Banco.transacao(['estado'], 'readwrite', (t) => t.objectStore('estado').put({ nome: 'aguardandoRede', valor }));
}

async function aguardandoRede() {
  const estado = await Banco.todos('estado');
  const e = estado.find((x) => x.nome === 'aguardandoRede');
  return !!(e && e.valor);
}

// The network came back (or the page opened with counts that met no network): what was
// counted meanwhile goes without a click.
async function redeVoltou() {
  atualizarRede();
  if (!navigator.onLine || !Estado.token) return;
  if (await aguardandoRede()) {
    const pendentes = await Banco.todos('pendentes');
    const porInventario = new Map();
    for (const l of pendentes) {
      if (!porInventario.has(l.inventario)) porInventario.set(l.inventario, []);
      porInventario.get(l.inventario).push(l);
    }
    for (const linhas of porInventario.values()) await formarEnvio(linhas);
  }
  await enviarTudo();
}

// ------------------------------------------------------------------ lists

function descricao(l) {
  const partes = [];
  if (l.endereco) partes.push('End. ' + l.endereco);
  partes.push(l.produto ? 'Prod. ' + l.produto + (l.nome ? ' ' + l.nome : '') : 'endereço vazio');
  if (l.lote) partes.push('Lote ' + l.lote);
  if (l.produto && l.endereco) partes.push('Qtd ' + l.quantidade);
  return partes.join(' · ');
}

function item(classe, texto, situacao, botoes) {
  const li = document.createElement('li');
  li.className = classe;
  const span = document.createElement('span');
  span.className = 'texto';
  span.textContent = texto;
  li.appendChild(span);
  if (situacao) {
    const s = document.createElement('span');
    s.className = 'situacao';
    s.textContent = situacao;
    li.appendChild(s);
  }
  for (const [rotulo, acao] of botoes || []) {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = rotulo;
    b.addEventListener('click', acao);
    li.appendChild(b);
  }
  return li;
}

async function desenhar() {
  const inv = Estado.inventario ? Estado.inventario.codigo : null;
  const pendentes = (await Banco.todos('pendentes')).filter((l) => l.inventario === inv).sort((a, b) => a.quando - b.quando);
  const envios = (await Banco.todos('envios')).filter((e) => e.inventario === inv);
  const gravadas = (await Banco.todos('gravadas')).filter((g) => g.inventario === inv).reverse();

  $('qtdPendentes').textContent = String(pendentes.length);
  $('listaPendentes').replaceChildren(...pendentes.map((l) => item('pendente', descricao(l), 'pendente', [
    ['Excluir', async () => { await Banco.transacao(['pendentes'], 'readwrite', (t) => t.objectStore('pendentes').delete(l.chave)); desenhar(); }],
  ])));
  $('btnEnviar').disabled = pendentes.length === 0;

  $('tituloEnvios').hidden = envios.length === 0;
  $('listaEnvios').replaceChildren(...envios.flatMap((e) => {
    if (e.estado === 'recusado') {
      return [item('recusado', `${e.linhas.length} contagem(ns) recusada(s): ${e.erro}` +
        (e.linhaRecusada >= 0 && e.linhas[e.linhaRecusada] ? `\n(${descricao(e.linhas[e.linhaRecusada])})` : ''), 'recusado', [
        ['Corrigir', () => corrigir(e)],
        ['Descartar', () => descartar(e)],
      ])];
    }
    return [item('aguardando', `${e.linhas.length} contagem(ns) aguardando envio` +
      (Estado.motivoEspera ? `\n(${Estado.motivoEspera})` : ''), 'enviando…')];
  }));

  $('qtdGravadas').textContent = String(gravadas.length);
  $('listaGravadas').replaceChildren(...gravadas.slice(0, 100).map((g) => item(g.resultado, descricao(g), g.resultado)));
}

// A refused batch goes back to the pending list, where its lines can be fixed or removed.
async function corrigir(envio) {
  await Banco.transacao(['pendentes', 'envios'], 'readwrite', (t) => {
    for (const l of envio.linhas) t.objectStore('pendentes').put(l);
    t.objectStore('envios').delete(envio.id);
  });
  aviso(envio.erro);
  desenhar();
}

async function descartar(envio) {
  if (!confirm('Descartar estas contagens? Elas não serão gravadas.')) return;
  await Banco.transacao(['envios'], 'readwrite', (t) => t.objectStore('envios').delete(envio.id));
  desenhar();
}

// ------------------------------------------------------------------ camera (where the browser reads bar codes)

async function prepararCamera() {
  if (!('BarcodeDetector' in window) || !navigator.mediaDevices) return;
  let detector;
  try { detector = new window.BarcodeDetector(); } catch (e) { return; }
  for (const b of document.querySelectorAll('.camera')) {
    b.hidden = false;
    b.addEventListener('click', () => lerComCamera(detector, $(b.dataset.alvo)));
  }
}

async function lerComCamera(detector, alvo) {
  const video = $('video');
  let fluxo;
  try {
    fluxo = await navigator.mediaDevices.getUserMedia({ video: { facingMode: 'environment' } });
  } catch (e) { aviso('Câmera indisponível.'); return; }
  video.srcObject = fluxo;
  video.hidden = false;
  await video.play();
  const parar = () => { fluxo.getTracks().forEach((t) => t.stop()); video.hidden = true; };
  const tentar = async () => {
    if (video.hidden) return;
    try {
      const achados = await detector.detect(video);
      if (achados.length) {
        parar();
        alvo.value = achados[0].rawValue;
        alvo.focus();
        alvo.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
        return;
      }
    } catch (e) { /* next frame */ }
    requestAnimationFrame(tentar);
  };
  video.onclick = parar;
  tentar();
}

// ------------------------------------------------------------------ start

async function iniciar() {
  atualizarRede();
  window.addEventListener('online', redeVoltou);
  window.addEventListener('offline', atualizarRede);
  $('formLogin').addEventListener('submit', entrar);
  $('formContagem').addEventListener('submit', (e) => { e.preventDefault(); adicionar(false); });
  for (const id of ['edtEndereco', 'edtProduto', 'edtLote', 'edtFabricacao', 'edtVencimento', 'edtQuantidade'])
    $(id).addEventListener('keydown', aoEnter);
  $('edtEndereco').addEventListener('change', () => { Estado.lotes = []; });
  $('btnVazio').addEventListener('click', () => adicionar(true));
  // After sending, the scanner types into the address again.
  $('btnEnviar').addEventListener('click', async () => { await enviar(); $('edtEndereco').focus(); });
  $('btnAtualizarInventarios').addEventListener('click', listarInventarios);
  $('btnTrocarInventario').addEventListener('click', () => { Estado.inventario = null; guardarSessao(); listarInventarios(); });
  $('btnSair').addEventListener('click', async () => {
    try { await api('POST', '/api/logout', {}); } catch (e) { /* leaving anyway */ }
    Estado.token = ''; Estado.inventario = null; guardarSessao(); mostrar('telaLogin');
  });
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('/sw.js').catch(() => {});
  prepararCamera();
  setInterval(() => { if (navigator.onLine) enviarTudo(); }, 20000);

  if (!Estado.token) { mostrar('telaLogin'); return; }
  if (Estado.inventario) await abrirContagem(); else await listarInventarios();
  await redeVoltou();
}

document.addEventListener('DOMContentLoaded', iniciar);
