// The count entry: address, product or bar code, lot, quantity; Enter moves on, as a scanner
// that types the code and Enter expects, and Enter on the quantity adds the line.

import { $, aviso } from './dom.mjs';
import { armazem } from './banco.mjs';
import { desenhar } from './listas.mjs';
import { ErroServico } from './servico.mjs';
import { Estado, api } from './sessao.mjs';

export function limparCampos(manterEndereco) {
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

export async function aoEnter(ev) {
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
export async function adicionar(enderecoVazio) {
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
  await armazem.adicionarPendente(linha, !navigator.onLine);
  aviso(navigator.onLine ? 'Adicionado.' : 'Adicionado sem rede: será enviado quando a rede voltar.', true);
  limparCampos(true);
  await desenhar();
  $('edtEndereco').focus();
  $('edtEndereco').select();
}
