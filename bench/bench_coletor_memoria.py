#!/usr/bin/python3
"""Memory of arvio-coletor while clients stream large bodies at it (measured by hand, not a test).

    bench_coletor_memoria.py build/collector/arvio-coletor build/tests/collector/preparar-navegador [MiB]

Prepares a program folder (SQLite, the collector suites' warehouse), starts the service, and
for each way of sending a large unauthenticated POST /api/contagens (a declared length, chunks,
a declared length with only a few bytes sent) streams up to MiB (default 200) as fast as the
service takes them, while sampling the service's resident memory. Prints, per case, what the
client managed to send, the status line it got back, how long that took, and the peak growth
of the resident memory over the idle service.
"""
import os
import re
import socket
import subprocess
import sys
import tempfile
import threading
import time


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for linha in f:
            if linha.startswith("VmRSS:"):
                return int(linha.split()[1])
    return 0


class Amostrador(threading.Thread):
    def __init__(self, pid):
        super().__init__(daemon=True)
        self.pid, self.pico, self.parar = pid, 0, False

    def run(self):
        while not self.parar:
            self.pico = max(self.pico, rss_kib(self.pid))
            time.sleep(0.005)


def enviar(porta, cabecalho, pedacos):
    """Sends the header block and then the pieces; returns (bytes sent, answer, seconds)."""
    inicio = time.monotonic()
    s = socket.create_connection(("127.0.0.1", porta))
    s.settimeout(30)
    enviados = 0
    try:
        s.sendall(cabecalho)
        for p in pedacos:
            s.sendall(p)
            enviados += len(p)
    except OSError:
        pass  # the service closed the connection
    resposta = b""
    try:
        while True:
            parte = s.recv(65536)
            if not parte:
                break
            resposta += parte
    except OSError as e:
        resposta = resposta or f"<{e.__class__.__name__}>".encode()
    s.close()
    return enviados, resposta.split(b"\r\n", 1)[0].decode(errors="replace"), time.monotonic() - inicio


def main():
    coletor, preparar = sys.argv[1], sys.argv[2]
    mib = int(sys.argv[3]) if len(sys.argv) > 3 else 200
    bloco = b"x" * 65536
    total = mib * 1024 * 1024
    with tempfile.TemporaryDirectory() as pasta:
        subprocess.run([preparar, "criar", pasta], check=True, stdout=subprocess.DEVNULL)
        servico = subprocess.Popen([coletor], env=dict(os.environ, ARVIO_HOME=pasta), stdout=subprocess.PIPE, text=True)
        try:
            porta = int(re.search(r":(\d+)/", servico.stdout.readline()).group(1))
            time.sleep(0.5)
            casos = [
                ("Content-Length de %d MiB, enviado inteiro" % mib,
                 b"POST /api/contagens HTTP/1.1\r\nHost: a\r\nContent-Length: %d\r\n\r\n" % total,
                 (bloco for _ in range(total // len(bloco)))),
                ("em blocos, %d MiB" % mib,
                 b"POST /api/contagens HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n",
                 (b"10000\r\n" + bloco + b"\r\n" for _ in range(total // len(bloco)))),
                ("Content-Length de 1 GiB, poucos bytes",
                 b"POST /api/contagens HTTP/1.1\r\nHost: a\r\nContent-Length: 1073741824\r\n\r\n",
                 iter([b"{\"id\":"])),
            ]
            base = rss_kib(servico.pid)
            print(f"serviço ocioso: {base / 1024:.1f} MiB")
            for nome, cabecalho, pedacos in casos:
                amostra = Amostrador(servico.pid)
                amostra.start()
                enviados, status, segundos = enviar(porta, cabecalho, pedacos)
                time.sleep(0.3)
                amostra.parar = True
                amostra.join()
                print(f"{nome}: enviados {enviados / 1048576:.2f} MiB, resposta '{status}' em {segundos:.2f} s, "
                      f"pico {amostra.pico / 1024:.1f} MiB (+{(amostra.pico - base) / 1024:.1f} MiB)")
        finally:
            servico.terminate()
            servico.wait(15)


if __name__ == "__main__":
    main()
