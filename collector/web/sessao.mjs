// The page's session (kept across reloads in localStorage), the API with its token and the
// sending queue over the phone's storage.

import { armazem } from './banco.mjs';
import { criarFilaDeEnvio } from './envio.mjs';
import { criarApi } from './servico.mjs';

export const Estado = {
  token: localStorage.getItem('coletor.token') || '',
  nome: localStorage.getItem('coletor.nome') || '',
  inventario: JSON.parse(localStorage.getItem('coletor.inventario') || 'null'),
  lotes: [],         // lots at the typed address (from the service)
  exibirEstoque: false,
};

export function guardarSessao() {
  localStorage.setItem('coletor.token', Estado.token);
  localStorage.setItem('coletor.nome', Estado.nome);
  localStorage.setItem('coletor.inventario', JSON.stringify(Estado.inventario));
}

// What the screens do when the service ends the session and after each round of sending;
// the start of the page fills them in.
export const ganchos = { sessaoPerdida: () => {}, aposEnviar: () => {} };

export const api = criarApi((caminho, opcoes) => fetch(caminho, opcoes),
  { token: () => Estado.token, sessaoPerdida: (mensagem) => ganchos.sessaoPerdida(mensagem) });

export const fila = criarFilaDeEnvio({
  armazem,
  api,
  sessaoAberta: () => !!Estado.token,
  aoTerminar: () => ganchos.aposEnviar(),
});
