// Stand-ins for the sending queue's tests: the phone's storage kept in memory, the service
// answering from a script, and a timer that fires when the test says so.

import { criarApi } from '../../../collector/web/servico.mjs';
import { criarFilaDeEnvio } from '../../../collector/web/envio.mjs';

// As IndexedDB: values are copies, and a store lists by key (batch ids are random, so their
// key order says nothing about when they were made).
export class ArmazemFalso {
  constructor() {
    this.lojas = { pendentes: new Map(), envios: new Map() };
    this.gravadasLista = [];
    this.semRede = false;
  }
  listar(loja) { return [...this.lojas[loja].entries()].sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0)).map(([, v]) => structuredClone(v)); }
  async pendentes() { return this.listar('pendentes'); }
  async envios() { return this.listar('envios'); }
  async gravadas() { return structuredClone(this.gravadasLista); }
  async formarEnvio(envio) {
    for (const l of envio.linhas) this.lojas.pendentes.delete(l.chave);
    this.lojas.envios.set(envio.id, structuredClone(envio));
  }
  async guardarEnvio(envio) { this.lojas.envios.set(envio.id, structuredClone(envio)); }
  async gravarResposta(envio, gravadas) {
    this.lojas.envios.delete(envio.id);
    this.gravadasLista.push(...structuredClone(gravadas));
  }
  async aguardandoRede() { return this.semRede; }
  async marcarAguardandoRede(valor) { this.semRede = valor; }

  // What the tests look at.
  pendente(linha) { this.lojas.pendentes.set(linha.chave, structuredClone(linha)); }
  envio(id) { return this.lojas.envios.get(id); }
  get idsNaFila() { return [...this.lojas.envios.keys()]; }
}

// The service: each request takes the next answer of the script, { status, corpo }, 'rede'
// for a request that met no network, or a promise the test settles later.
export class ServicoFalso {
  constructor() { this.roteiro = []; this.pedidos = []; this.emAndamento = 0; this.maximoEmAndamento = 0; }
  responder(...respostas) { this.roteiro.push(...respostas); }
  buscar = async (caminho, opcoes) => {
    this.pedidos.push({ caminho, opcoes, corpo: opcoes.body ? JSON.parse(opcoes.body) : undefined });
    this.emAndamento++;
    this.maximoEmAndamento = Math.max(this.maximoEmAndamento, this.emAndamento);
    try {
      const resposta = await (this.roteiro.shift() ?? { status: 200 });
      if (resposta === 'rede') throw new TypeError('Failed to fetch');
      const pedido = this.pedidos.at(-1).corpo;
      return { status: resposta.status, ok: resposta.status >= 200 && resposta.status < 300, json: async () => corpoDe(resposta, pedido) };
    } finally {
      this.emAndamento--;
    }
  };
  get idsEnviados() { return this.pedidos.map((p) => p.corpo.id); }
}

// Without a body in the script, a 200 answers every line closed; a text body is a page of
// something between the phone and the service, not JSON.
function corpoDe(resposta, pedido) {
  if (typeof resposta.corpo === 'string') throw new SyntaxError('Unexpected token <');
  if (resposta.corpo !== undefined || resposta.status !== 200) return resposta.corpo ?? null;
  return { linhas: pedido.linhas.map((l) => ({ ...l, nome: 'Produto ' + l.produto, resultado: 'fechado' })) };
}

export class TemporizadorFalso {
  constructor() { this.agendados = []; this.atrasos = []; }
  setTimeout(fn, ms) { this.agendados.push(fn); this.atrasos.push(ms); return this.agendados.length; }
  // Fires what is due and lets the round of sending it starts finish.
  async disparar() {
    const fns = this.agendados.splice(0);
    for (const fn of fns) fn();
    await rodada();
  }
}

// Lets every pending promise of the fakes settle (they never wait on real time).
export const rodada = () => new Promise((ok) => setImmediate(ok));

export function linha(inventario, endereco, produto = '1001', quantidade = 1) {
  return { inventario, endereco, produto, lote: '', quantidade, chave: [inventario, produto, endereco, ''].join('|'), nome: 'x' };
}

// A queue over the fakes; ids go down as batches are made, so key order is the reverse of
// the order they were made in.
export function montar({ sessao = { token: 'T' } } = {}) {
  const armazem = new ArmazemFalso();
  const servico = new ServicoFalso();
  const temporizador = new TemporizadorFalso();
  const sessoesPerdidas = [];
  let proximoId = 1000;
  const api = criarApi(servico.buscar, {
    token: () => sessao.token,
    sessaoPerdida: (m) => { sessao.token = ''; sessoesPerdidas.push(m); },
  });
  const fila = criarFilaDeEnvio({
    armazem, api, temporizador,
    sessaoAberta: () => !!sessao.token,
    novoId: () => 'lote' + proximoId--,
    agora: () => 5000,
  });
  return { armazem, servico, temporizador, fila, sessao, sessoesPerdidas };
}
