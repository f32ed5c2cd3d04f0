// The sending queue: "Enviar" turns the pending lines into a batch with an id made here, kept
// until the service answers it; a resent batch is answered, never stored twice. No page here:
// the storage, the API, the timer and what to do after each round are given.

import { ErroRede, ErroServico } from './servico.mjs';

const AtrasoInicial = 1000;
const AtrasoMaximo = 30000;

function idNovo() {
  const b = new Uint8Array(16);
  globalThis.crypto.getRandomValues(b);
  return Array.from(b, (x) => x.toString(16).padStart(2, '0')).join('');
}

// Only what the service refused by its rules (or could never take) ends a batch's sending;
// everything else is a passing failure.
export function recusaDefinitiva(status) {
  return status === 422 || (status >= 400 && status < 500 && ![401, 408, 429].includes(status));
}

export function corpoDoEnvio(envio) {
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

// The lines the service stored, as the list of stored counts shows them (the quantity is the
// one counted here: a blind answer may leave it out).
function gravadasDe(envio, resposta) {
  return resposta.linhas.map((l, i) => ({
    inventario: envio.inventario, endereco: l.endereco, produto: l.produto || '', nome: l.nome || '',
    lote: l.lote, quantidade: envio.linhas[i] ? envio.linhas[i].quantidade : l.quantidade, resultado: l.resultado, envio: envio.id,
  }));
}

// armazem: see banco.mjs; api: see servico.mjs; temporizador.setTimeout(fn, ms) schedules the
// next try; sessaoAberta() says whether there is a token to send with; aoTerminar() runs after
// each round of sending.
export function criarFilaDeEnvio({
  armazem, api,
  temporizador = { setTimeout: (fn, ms) => setTimeout(fn, ms) },
  sessaoAberta = () => true,
  aoTerminar = () => {},
  novoId = idNovo,
  agora = () => Date.now(),
}) {
  let enviando = false;
  let atrasoNovaTentativa = AtrasoInicial;
  let novaTentativa = null;
  let ultimoQuando = 0;
  // Why the waiting batches were not taken yet (database unavailable, busy).
  let motivoEspera = '';

  // Batches go in the order they were made, even when several are made in one millisecond.
  async function formarEnvio(linhas) {
    ultimoQuando = Math.max(agora(), ultimoQuando + 1);
    const envio = { id: novoId(), inventario: linhas[0].inventario, linhas, estado: 'aguardando', quando: ultimoQuando };
    await armazem.formarEnvio(envio);
    return envio;
  }

  // A batch that could not be sent is tried again soon, then less and less often.
  function tentarDeNovo() {
    if (novaTentativa) return;
    novaTentativa = temporizador.setTimeout(() => { novaTentativa = null; enviarTudo(); }, atrasoNovaTentativa);
    atrasoNovaTentativa = Math.min(atrasoNovaTentativa * 2, AtrasoMaximo);
  }

  function marcarAguardandoRede(valor) {
    if (!valor) atrasoNovaTentativa = AtrasoInicial;
    return armazem.marcarAguardandoRede(valor);
  }

  // One batch; true when the next one may go.
  async function enviarUm(envio) {
    try {
      const r = await api('POST', '/api/contagens', corpoDoEnvio(envio));
      await armazem.gravarResposta(envio, gravadasDe(envio, r));
      motivoEspera = '';
      atrasoNovaTentativa = AtrasoInicial;
      return true;
    } catch (e) {
      if (e instanceof ErroRede) { await marcarAguardandoRede(true); tentarDeNovo(); return false; }
      if (e instanceof ErroServico && recusaDefinitiva(e.status)) {
        envio.estado = 'recusado';
        envio.erro = e.message;
        envio.linhaRecusada = typeof e.corpo.linha === 'number' ? e.corpo.linha : -1;
        await armazem.guardarEnvio(envio);
        return true;
      }
      if (e instanceof ErroServico && e.status === 401) return false; // sent again after the next login
      // Busy, database unavailable, a proxy between: the batch stays and goes again soon.
      motivoEspera = e.message;
      tentarDeNovo();
      return false;
    }
  }

  // Sends every batch still waiting, one after the other. A batch the service refused stays
  // with its message until corrected or discarded; a batch that met no network waits.
  async function enviarTudo() {
    if (enviando || !sessaoAberta()) return;
    enviando = true;
    try {
      const envios = (await armazem.envios()).filter((e) => e.estado === 'aguardando');
      envios.sort((a, b) => a.quando - b.quando);
      for (const envio of envios) {
        if (!(await enviarUm(envio))) break;
      }
      if (!(await armazem.envios()).some((e) => e.estado === 'aguardando')) await marcarAguardandoRede(false);
    } finally {
      enviando = false;
      await aoTerminar();
    }
  }

  // The network came back (or the page opened with counts that met no network): what was
  // counted meanwhile goes without a click, one batch per inventory.
  async function redeVoltou() {
    if (await armazem.aguardandoRede()) {
      const porInventario = new Map();
      for (const l of await armazem.pendentes()) {
        if (!porInventario.has(l.inventario)) porInventario.set(l.inventario, []);
        porInventario.get(l.inventario).push(l);
      }
      for (const linhas of porInventario.values()) await formarEnvio(linhas);
    }
    await enviarTudo();
  }

  return {
    formarEnvio, enviarTudo, tentarDeNovo, redeVoltou,
    get motivoEspera() { return motivoEspera; },
  };
}
