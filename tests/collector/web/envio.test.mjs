// The phone's sending queue on a storage kept in memory: what each answer of the service does
// to a batch, the retries and their back-off, the order of the batches, one send at a time.

import { test } from 'node:test';
import assert from 'node:assert/strict';

import { recusaDefinitiva } from '../../../collector/web/envio.mjs';
import { linha, montar, rodada } from './falsos.mjs';

async function comLotes(...grupos) {
  const m = montar();
  const ids = [];
  for (const g of grupos) ids.push((await m.fila.formarEnvio(g)).id);
  return { ...m, ids };
}

test('a batch answered 200 leaves the queue and its lines are kept as stored', async () => {
  const { armazem, servico, fila, ids } = await comLotes([linha(7, '0101', '1001', 10), { ...linha(7, '0102', '1002', 3), lote: 'L2', fabricacao: '2026-01-02' }]);
  armazem.semRede = true;
  servico.responder({ status: 200, corpo: { linhas: [
    { endereco: '0101', produto: '1001', nome: 'Parafuso', lote: '', resultado: 'fechado' },
    { endereco: '0102', produto: '1002', lote: 'L2', resultado: 'recontar' }] } });
  await fila.enviarTudo();

  assert.deepEqual(armazem.idsNaFila, []);
  assert.equal(armazem.semRede, false);
  const [pedido] = servico.pedidos;
  assert.equal(pedido.caminho, '/api/contagens');
  assert.equal(pedido.opcoes.method, 'POST');
  assert.equal(pedido.opcoes.headers.Authorization, 'Bearer T');
  // Only what the service reads goes: the phone's own keys stay on the phone.
  assert.deepEqual(pedido.corpo, { id: ids[0], inventario: 7, linhas: [
    { produto: '1001', endereco: '0101', lote: '', quantidade: 10 },
    { produto: '1002', endereco: '0102', lote: 'L2', quantidade: 3, fabricacao: '2026-01-02' }] });
  // A blind answer carries no quantity: the stored line shows the one counted here.
  assert.deepEqual(await armazem.gravadas(), [
    { inventario: 7, endereco: '0101', produto: '1001', nome: 'Parafuso', lote: '', quantidade: 10, resultado: 'fechado', envio: ids[0] },
    { inventario: 7, endereco: '0102', produto: '1002', nome: '', lote: 'L2', quantidade: 3, resultado: 'recontar', envio: ids[0] }]);
  assert.equal(fila.motivoEspera, '');
});

test('a batch refused by the rules is marked with the message and the line, and the next one goes', async () => {
  const { armazem, servico, temporizador, fila, ids } = await comLotes(
    [linha(7, '0101'), linha(7, '0102'), linha(7, '0103')], [linha(7, '0201')], [linha(7, '0301')]);
  servico.responder(
    { status: 422, corpo: { erro: 'Produto não cadastrado!', linha: 2 } },
    { status: 422, corpo: { erro: 'Inventário já finalizado.' } },
    { status: 200 });
  await fila.enviarTudo();

  const primeiro = armazem.envio(ids[0]);
  assert.equal(primeiro.estado, 'recusado');
  assert.equal(primeiro.erro, 'Produto não cadastrado!');
  assert.equal(primeiro.linhaRecusada, 2);
  assert.equal(primeiro.linhas.length, 3);
  assert.equal(armazem.envio(ids[1]).linhaRecusada, -1);
  assert.deepEqual(armazem.idsNaFila.sort(), [ids[0], ids[1]].sort());
  assert.deepEqual(servico.idsEnviados, ids);
  assert.deepEqual(temporizador.atrasos, []);

  // A refused batch is not sent again by itself.
  await fila.enviarTudo();
  assert.equal(servico.pedidos.length, 3);
  assert.equal(armazem.semRede, false);
});

test('401 keeps the batch for after the next login', async () => {
  const { armazem, servico, temporizador, fila, sessao, sessoesPerdidas, ids } = await comLotes([linha(7, '0101')], [linha(7, '0102')]);
  servico.responder({ status: 401, corpo: { erro: 'Sessão expirada. Entre novamente.' } });
  await fila.enviarTudo();

  assert.deepEqual(sessoesPerdidas, ['Sessão expirada. Entre novamente.']);
  assert.deepEqual(servico.idsEnviados, [ids[0]]);
  assert.equal(armazem.envio(ids[0]).estado, 'aguardando');
  assert.deepEqual(temporizador.atrasos, []);

  // Without a session nothing goes; after the login both go, in their order.
  await fila.enviarTudo();
  assert.equal(servico.pedidos.length, 1);
  sessao.token = 'U';
  await fila.enviarTudo();
  assert.deepEqual(servico.idsEnviados, [ids[0], ids[0], ids[1]]);
  assert.equal(servico.pedidos[2].opcoes.headers.Authorization, 'Bearer U');
  assert.deepEqual(armazem.idsNaFila, []);
});

// Passing failures: the batch stays waiting, the batches behind it are not tried, and the
// queue tries again after a second.
const passageiras = [
  ['503 database unavailable', { status: 503, corpo: { erro: 'Banco de dados indisponível. Tente novamente em instantes.' } }, 'Banco de dados indisponível. Tente novamente em instantes.'],
  ['503 busy', { status: 503, corpo: { erro: 'Coletor ocupado. Tente novamente em instantes.' } }, 'Coletor ocupado. Tente novamente em instantes.'],
  ['500', { status: 500, corpo: { erro: 'Erro interno.' } }, 'Erro interno.'],
  ['502 from a proxy, no JSON', { status: 502, corpo: '<html>Bad Gateway</html>' }, 'Erro 502'],
  ['429', { status: 429, corpo: null }, 'Erro 429'],
  ['408', { status: 408, corpo: null }, 'Erro 408'],
  ['network error', 'rede', ''],
];
for (const [nome, resposta, motivo] of passageiras) {
  test(`a passing failure keeps the batch and tries again: ${nome}`, async () => {
    const { armazem, servico, temporizador, fila, ids } = await comLotes([linha(7, '0101')], [linha(7, '0102')]);
    servico.responder(resposta);
    await fila.enviarTudo();

    assert.deepEqual(servico.idsEnviados, [ids[0]]);
    assert.deepEqual(armazem.idsNaFila.sort(), [...ids].sort());
    assert.equal(armazem.envio(ids[0]).estado, 'aguardando');
    assert.deepEqual(temporizador.atrasos, [1000]);
    assert.equal(fila.motivoEspera, motivo);
    // Only a request that met no network waits for the network's return as well.
    assert.equal(armazem.semRede, resposta === 'rede');

    await temporizador.disparar();
    assert.deepEqual(servico.idsEnviados, [ids[0], ids[0], ids[1]]);
    assert.deepEqual(armazem.idsNaFila, []);
    assert.equal(armazem.semRede, false);
    assert.equal(fila.motivoEspera, '');
  });
}

test('the wait doubles up to 30 s while the service fails, and starts again at 1 s after a success', async () => {
  const { servico, temporizador, fila } = await comLotes([linha(7, '0101')]);
  servico.responder(...Array(7).fill({ status: 503, corpo: { erro: 'Banco de dados indisponível.' } }));
  await fila.enviarTudo();
  // A try while one is already due schedules no second one.
  servico.responder({ status: 503, corpo: null });
  await fila.enviarTudo();
  assert.deepEqual(temporizador.atrasos, [1000]);
  for (let i = 0; i < 6; i++) await temporizador.disparar();
  assert.deepEqual(temporizador.atrasos, [1000, 2000, 4000, 8000, 16000, 30000, 30000]);

  await temporizador.disparar(); // stored
  assert.equal(servico.pedidos.length, 9);
  assert.equal(temporizador.agendados.length, 0);

  await fila.formarEnvio([linha(7, '0102')]);
  servico.responder('rede');
  await fila.enviarTudo();
  assert.equal(temporizador.atrasos.at(-1), 1000);
});

test('batches go in the order they were made, also when made in one millisecond', async () => {
  const { servico, fila, ids } = await comLotes([linha(7, '01')], [linha(7, '02')], [linha(8, '03')], [linha(7, '04')]);
  await fila.enviarTudo();
  assert.deepEqual(servico.idsEnviados, ids);
  assert.deepEqual(servico.pedidos.map((p) => p.corpo.linhas[0].endereco), ['01', '02', '03', '04']);
});

test('a batch is never sent twice at once', async () => {
  const { armazem, servico, fila, ids } = await comLotes([linha(7, '0101')], [linha(7, '0102')]);
  let liberar;
  servico.responder(new Promise((ok) => { liberar = ok; }));
  const primeira = fila.enviarTudo();
  await rodada();
  // The interval, the network's return and "Enviar" while the first batch is on its way.
  await Promise.all([fila.enviarTudo(), fila.enviarTudo(), fila.redeVoltou()]);
  assert.equal(servico.pedidos.length, 1);

  liberar({ status: 200 });
  await primeira;
  assert.deepEqual(servico.idsEnviados, ids);
  assert.equal(servico.maximoEmAndamento, 1);
  assert.deepEqual(armazem.idsNaFila, []);
});

test('when the network returns, what was counted without it goes as one batch per inventory', async () => {
  const { armazem, servico, fila } = await comLotes();
  for (const l of [linha(7, '0101'), linha(9, '0901'), linha(7, '0102')]) armazem.pendente(l);
  armazem.semRede = true;
  await fila.redeVoltou();

  assert.deepEqual(servico.pedidos.map((p) => [p.corpo.inventario, p.corpo.linhas.map((l) => l.endereco)]),
    [[7, ['0101', '0102']], [9, ['0901']]]);
  assert.deepEqual(await armazem.pendentes(), []);
  assert.equal(armazem.semRede, false);
  assert.equal((await armazem.gravadas()).length, 3);

  // Lines added with the network up wait for "Enviar".
  armazem.pendente(linha(7, '0103'));
  await fila.redeVoltou();
  assert.equal(servico.pedidos.length, 2);
  assert.equal((await armazem.pendentes()).length, 1);
});

test('which statuses end a batch\'s sending', () => {
  for (const s of [400, 403, 404, 409, 413, 415, 422]) assert.equal(recusaDefinitiva(s), true, String(s));
  for (const s of [401, 408, 429, 500, 502, 503, 504]) assert.equal(recusaDefinitiva(s), false, String(s));
});
