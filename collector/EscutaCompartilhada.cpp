/*
 * Opens a listening TCP socket through POSIX calls so that several processes can bind the same
 * address and port. It builds an IPv6 or IPv4 socket address from the QHostAddress, sets the reuse
 * options, binds, listens and reads back the port actually bound. Every failing call goes through
 * falhar, which closes the descriptor and throws Erro carrying the system's reason.
 */
#include "EscutaCompartilhada.h"

#include "Erro.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

[[noreturn]] void falhar(const QHostAddress &endereco, quint16 porta, int fd)
{
    // errno is copied first, because the close that follows may overwrite it. A negative fd means
    // the socket was never created, so there is nothing to close.
    const int erro = errno;
    if (fd >= 0)
        ::close(fd);
    throw Erro(QStringLiteral("[Coletor] Não foi possível escutar em %1:%2 (%3).")
                   .arg(endereco.toString())
                   .arg(porta)
                   .arg(QString::fromLocal8Bit(std::strerror(erro))));
}

}

int AbrirEscutaCompartilhada(const QHostAddress &endereco, quint16 &porta)
{
    // QHostAddress::Any is bound as the IPv6 wildcard. With IPV6_V6ONLY switched off below, that
    // one socket also accepts IPv4 peers.
    const bool ipv6 = endereco.protocol() == QAbstractSocket::IPv6Protocol || endereco == QHostAddress::Any;
    sockaddr_storage sa{};
    socklen_t tamanho = 0;
    if (ipv6) {
        auto *s6 = reinterpret_cast<sockaddr_in6 *>(&sa);
        s6->sin6_family = AF_INET6;
        s6->sin6_port = htons(porta);
        const Q_IPV6ADDR a = endereco == QHostAddress::Any ? QHostAddress(QHostAddress::AnyIPv6).toIPv6Address() : endereco.toIPv6Address();
        std::memcpy(&s6->sin6_addr, &a, sizeof a);
        tamanho = sizeof(sockaddr_in6);
    } else {
        auto *s4 = reinterpret_cast<sockaddr_in *>(&sa);
        s4->sin_family = AF_INET;
        s4->sin_port = htons(porta);
        s4->sin_addr.s_addr = htonl(endereco.toIPv4Address());
        tamanho = sizeof(sockaddr_in);
    }
    const int fd = ::socket(sa.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        falhar(endereco, porta, fd);
    const int sim = 1;
    const int nao = 0;
    // Each process must set SO_REUSEPORT before bind for the processes to share the port.
    if (::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &sim, sizeof sim) != 0 || ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &sim, sizeof sim) != 0)
        falhar(endereco, porta, fd);
    // "Every address" also takes IPv4 phones.
    if (ipv6 && endereco == QHostAddress::Any && ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &nao, sizeof nao) != 0)
        falhar(endereco, porta, fd);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&sa), tamanho) != 0 || ::listen(fd, 128) != 0)
        falhar(endereco, porta, fd);
    // When `porta` came in as 0, the system chose the port; reading it back gives the caller the
    // real number.
    if (::getsockname(fd, reinterpret_cast<sockaddr *>(&sa), &tamanho) != 0)
        falhar(endereco, porta, fd);
    porta = ntohs(ipv6 ? reinterpret_cast<const sockaddr_in6 *>(&sa)->sin6_port : reinterpret_cast<const sockaddr_in *>(&sa)->sin_port);
    return fd;
}
