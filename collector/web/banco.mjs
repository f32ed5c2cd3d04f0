// The phone's own storage (IndexedDB): the pending lines, the batches waiting for the service,
// the lines it stored and a few flags. Each operation that touches two stores is one
// transaction, so a closed tab never leaves a line both pending and in a batch.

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

function gravar(loja, valor) {
  return transacao([loja], 'readwrite', (t) => { t.objectStore(loja).put(valor); });
}

function apagar(loja, chave) {
  return transacao([loja], 'readwrite', (t) => { t.objectStore(loja).delete(chave); });
}

// What the sending queue and the screens ask of the storage. The queue's tests replace it
// with one kept in memory: keep both in step.
export const armazem = {
  pendentes: () => todos('pendentes'),
  envios: () => todos('envios'),
  gravadas: () => todos('gravadas'),

  // A line the counter added; counted without network, the next return of the network
  // turns it into a batch by itself.
  adicionarPendente(linha, semRede) {
    return transacao(['pendentes', 'estado'], 'readwrite', (t) => {
      t.objectStore('pendentes').put(linha);
      if (semRede) t.objectStore('estado').put({ nome: 'aguardandoRede', valor: true });
    });
  },
  excluirPendente: (chave) => apagar('pendentes', chave),

  // The pending lines leave the list as the batch is kept.
  formarEnvio(envio) {
    return transacao(['pendentes', 'envios'], 'readwrite', (t) => {
      for (const l of envio.linhas) t.objectStore('pendentes').delete(l.chave);
      t.objectStore('envios').put(envio);
    });
  },
  guardarEnvio: (envio) => gravar('envios', envio),
  descartarEnvio: (id) => apagar('envios', id),

  // The service stored the batch: it leaves the queue and its answered lines are kept.
  gravarResposta(envio, gravadas) {
    return transacao(['envios', 'gravadas'], 'readwrite', (t) => {
      t.objectStore('envios').delete(envio.id);
      for (const g of gravadas) t.objectStore('gravadas').put(g);
    });
  },

  // A refused batch goes back to the pending list, where its lines can be fixed or removed.
  devolverEnvio(envio) {
    return transacao(['pendentes', 'envios'], 'readwrite', (t) => {
      for (const l of envio.linhas) t.objectStore('pendentes').put(l);
      t.objectStore('envios').delete(envio.id);
    });
  },

  async aguardandoRede() {
    const e = (await todos('estado')).find((x) => x.nome === 'aguardandoRede');
    return !!(e && e.valor);
  },
  marcarAguardandoRede: (valor) => gravar('estado', { nome: 'aguardandoRede', valor }),
};
