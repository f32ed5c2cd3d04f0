// Calls to the counting service's JSON API. No page or storage here: the caller gives the
// fetch to use, the session's token and what to do when the service ends the session.

export class ErroRede extends Error {}

export class ErroServico extends Error {
  constructor(status, corpo) { super((corpo && corpo.erro) || ('Erro ' + status)); this.status = status; this.corpo = corpo || {}; }
}

// Returns api(metodo, caminho, corpo): the answer's JSON, ErroRede when the service could not
// be reached, ErroServico with the status and the service's message otherwise.
export function criarApi(buscar, { token, sessaoPerdida }) {
  return async function api(metodo, caminho, corpo) {
    const opcoes = { method: metodo, headers: {}, cache: 'no-store' };
    if (token()) opcoes.headers.Authorization = 'Bearer ' + token();
    if (corpo !== undefined) { opcoes.headers['Content-Type'] = 'application/json'; opcoes.body = JSON.stringify(corpo); }
    let r;
    try {
      r = await buscar(caminho, opcoes);
    } catch (e) {
      throw new ErroRede('Sem rede');
    }
    let json = null;
    try { json = await r.json(); } catch (e) { json = null; }
    if (r.status === 401 && caminho !== '/api/login') {
      sessaoPerdida(json && json.erro);
      throw new ErroServico(401, json);
    }
    if (!r.ok) throw new ErroServico(r.status, json);
    return json;
  };
}
