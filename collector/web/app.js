// Counting on a phone or handheld: the pending counts live in IndexedDB until the service
// stored them; every batch carries an id made here, so a resend is never stored twice.
// This module starts the page: it wires the screens, the network events and the sending.

import { $, atualizarRede, mostrar } from './dom.mjs';
import { prepararCamera } from './camera.mjs';
import { adicionar, aoEnter } from './entrada.mjs';
import { desenhar, enviar } from './listas.mjs';
import { Estado, fila, ganchos } from './sessao.mjs';
import { abrirContagem, entrar, listarInventarios, sair, sessaoPerdida, trocarInventario } from './telas.mjs';

ganchos.sessaoPerdida = sessaoPerdida;
ganchos.aposEnviar = async () => { if ($('telaContagem').hidden === false) await desenhar(); };

// The network came back (or the page opened with counts that met no network): what was
// counted meanwhile goes without a click.
async function redeVoltou() {
  atualizarRede();
  if (!navigator.onLine || !Estado.token) return;
  await fila.redeVoltou();
}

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
  $('btnTrocarInventario').addEventListener('click', trocarInventario);
  $('btnSair').addEventListener('click', sair);
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('/sw.js').catch(() => {});
  prepararCamera();
  setInterval(() => { if (navigator.onLine) fila.enviarTudo(); }, 20000);

  if (!Estado.token) { mostrar('telaLogin'); return; }
  if (Estado.inventario) await abrirContagem(); else await listarInventarios();
  await redeVoltou();
}

// A module runs after the document is parsed; the event may already have fired.
if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', iniciar);
else iniciar();
