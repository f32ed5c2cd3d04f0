// Counting on a phone-sized page: log in, count three positions by typed scans and send them,
// go offline, count two more, reload, come back online: the two are sent without a click.
// Usage: node teste.mjs URL OUTPUT_FOLDER PROFILE_FOLDER
import puppeteer from 'puppeteer-core';
import path from 'node:path';

const [url, saida, perfil] = process.argv.slice(2);

function falhar(msg) { throw new Error(msg); }

const navegador = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  userDataDir: perfil,
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});

try {
  const page = await navegador.newPage();
  await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
  page.on('pageerror', (e) => console.log('erro na página:', e.message));

  const foco = (id) => page.waitForFunction((i) => document.activeElement && document.activeElement.id === i, { timeout: 10000 }, id);
  const texto = (id) => page.$eval('#' + id, (e) => e.textContent.trim());
  const esperarTexto = (id, valor) => page.waitForFunction((i, v) => document.getElementById(i).textContent.trim() === v,
    { timeout: 15000 }, id, valor);
  // What a scanner does: the code, then Enter.
  const ler = async (id, codigo) => { await foco(id); await page.keyboard.type(codigo); await page.keyboard.press('Enter'); };

  await page.goto(url, { waitUntil: 'networkidle0' });
  await foco('edtUsuario');
  await page.keyboard.type('10');
  await page.keyboard.press('Tab');
  await page.keyboard.type('Conta#2026');
  await page.keyboard.press('Enter');
  await page.waitForSelector('#listaInventarios button.inventario', { visible: true });
  const marca = await page.$eval('#listaInventarios button.inventario', (b) => b.querySelector('.plano-hoje')?.textContent);
  if (marca !== 'Plano de hoje') falhar(`inventário do plano de hoje sem a marca: ${marca}`);
  await page.screenshot({ path: path.join(saida, 'coletor-inventarios-390x844.png') });
  await page.click('#listaInventarios button.inventario');
  await foco('edtEndereco');

  // Lots known at the address come pre-filled: Enter accepts them.
  const contar = async (endereco, produto, lote, quantidade) => {
    await ler('edtEndereco', endereco);
    await ler('edtProduto', produto);
    await foco('edtLote');
    if (lote) {
      await page.waitForFunction(() => document.getElementById('edtLote').value !== '' || !navigator.onLine, { timeout: 10000 });
      const atual = await page.$eval('#edtLote', (e) => e.value);
      if (atual !== lote) { await page.$eval('#edtLote', (e) => { e.value = ''; }); await page.keyboard.type(lote); }
    }
    await page.keyboard.press('Enter');
    await ler('edtQuantidade', String(quantidade));
    await foco('edtEndereco');
  };

  await contar('0101', '1001', 'L1', 10);
  await contar('0102', '7891234', 'L2', 2);
  await contar('0103', '7890000000017', 'F1', 6);
  await esperarTexto('qtdPendentes', '3');
  await page.click('#btnEnviar');
  await esperarTexto('qtdGravadas', '3');
  await esperarTexto('qtdPendentes', '0');
  const resultados = await page.$$eval('#listaGravadas li .situacao', (l) => l.map((e) => e.textContent));
  if (resultados.sort().join(',') !== 'fechado,fechado,recontar') falhar('resultados: ' + resultados.join(','));
  const html = await page.content();
  if (/estoque/i.test(await page.$eval('#listaGravadas', (e) => e.textContent))) falhar('a lista mostra o estoque');

  // The application must open without network: wait for the service worker to keep it.
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));

  await page.setOfflineMode(true);
  await page.waitForFunction(() => !navigator.onLine);
  await esperarTexto('rede', 'Sem rede');
  // An address counted empty (product left empty: Enter adds it) and a recount of L2.
  await ler('edtEndereco', '0201');
  await ler('edtProduto', '');
  await foco('edtEndereco');
  await contar('0102', '1001', 'L2', 2);
  await esperarTexto('qtdPendentes', '2');

  await page.reload({ waitUntil: 'domcontentloaded' });
  await esperarTexto('qtdPendentes', '2');
  await esperarTexto('qtdGravadas', '3');
  await page.screenshot({ path: path.join(saida, 'coletor-sem-rede-390x844.png') });

  await page.setOfflineMode(false);
  await esperarTexto('qtdGravadas', '5');
  await esperarTexto('qtdPendentes', '0');
  await page.waitForFunction(() => document.getElementById('listaEnvios').children.length === 0, { timeout: 15000 });
  // The network dropping and returning again sends nothing twice.
  await page.setOfflineMode(true);
  await page.setOfflineMode(false);
  await new Promise((r) => setTimeout(r, 1500));
  if ((await texto('qtdGravadas')) !== '5') falhar('gravadas depois de a rede voltar outra vez: ' + (await texto('qtdGravadas')));
  await page.screenshot({ path: path.join(saida, 'coletor-390x844.png') });
  if (html.length === 0) falhar('página vazia');
  console.log('navegador: 3 contagens enviadas, 2 sem rede enviadas sozinhas quando a rede voltou');
} finally {
  await navegador.close();
}
