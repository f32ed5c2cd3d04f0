// The screens around the counting: login, the list of open inventories, the counting screen,
// leaving and the session the service ended.

import { $, avisoLogin, mostrar } from './dom.mjs';
import { limparCampos } from './entrada.mjs';
import { desenhar } from './listas.mjs';
import { ErroRede, ErroServico } from './servico.mjs';
import { Estado, api, fila, guardarSessao } from './sessao.mjs';

export function sessaoPerdida(mensagem) {
  Estado.token = '';
  guardarSessao();
  mostrar('telaLogin');
  $('msgContagem').textContent = '';
  if (mensagem) avisoLogin(mensagem);
}

export async function entrar(ev) {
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
  fila.enviarTudo(); // batches left from before the login
  if (Estado.inventario) return abrirContagem();
  return listarInventarios();
}

export async function listarInventarios() {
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

export async function abrirContagem() {
  $('lblInventario').textContent = `Inventário ${Estado.inventario.codigo}`;
  $('lblContador').textContent = Estado.nome;
  mostrar('telaContagem');
  limparCampos(false);
  await desenhar();
  api('GET', '/api/sessao').then((s) => { Estado.exibirEstoque = !!s.exibirEstoque; }).catch(() => {});
}

export function trocarInventario() {
  Estado.inventario = null;
  guardarSessao();
  listarInventarios();
}

export async function sair() {
  try { await api('POST', '/api/logout', {}); } catch (e) { /* leaving anyway */ }
  Estado.token = ''; Estado.inventario = null; guardarSessao(); mostrar('telaLogin');
}
