// The counting screen's lists: pending lines, batches waiting or refused, stored lines; and
// "Enviar", which turns the pending lines into a batch.

import { $, aviso } from './dom.mjs';
import { armazem } from './banco.mjs';
import { Estado, fila } from './sessao.mjs';

export function descricao(l) {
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

export async function desenhar() {
  const inv = Estado.inventario ? Estado.inventario.codigo : null;
  const pendentes = (await armazem.pendentes()).filter((l) => l.inventario === inv).sort((a, b) => a.quando - b.quando);
  const envios = (await armazem.envios()).filter((e) => e.inventario === inv);
  const gravadas = (await armazem.gravadas()).filter((g) => g.inventario === inv).reverse();

  $('qtdPendentes').textContent = String(pendentes.length);
  $('listaPendentes').replaceChildren(...pendentes.map((l) => item('pendente', descricao(l), 'pendente', [
    ['Excluir', async () => { await armazem.excluirPendente(l.chave); desenhar(); }],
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
      (fila.motivoEspera ? `\n(${fila.motivoEspera})` : ''), 'enviando…')];
  }));

  $('qtdGravadas').textContent = String(gravadas.length);
  $('listaGravadas').replaceChildren(...gravadas.slice(0, 100).map((g) => item(g.resultado, descricao(g), g.resultado)));
}

// "Enviar": the pending lines of the inventory become one batch, sent at once when it can be.
export async function enviar() {
  const pendentes = (await armazem.pendentes()).filter((l) => l.inventario === Estado.inventario.codigo);
  if (!pendentes.length) { aviso('Não há dados de contagem para salvar.'); return; }
  await fila.formarEnvio(pendentes);
  await fila.enviarTudo();
}

// A refused batch goes back to the pending list, where its lines can be fixed or removed.
async function corrigir(envio) {
  await armazem.devolverEnvio(envio);
  aviso(envio.erro);
  desenhar();
}

async function descartar(envio) {
  if (!confirm('Descartar estas contagens? Elas não serão gravadas.')) return;
  await armazem.descartarEnvio(envio.id);
  desenhar();
}
