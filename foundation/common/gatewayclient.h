#pragma once
// The HTTPS client of the outside gateways (payment, SMS): one POST, waiting for the whole reply.
// The peer's certificate and host name are always verified (against the system's trust store, or
// the CA file the installation names); plain HTTP is refused unless the caller's installation
// setting names a gateway that offers nothing else. Bodies are never logged: they carry payment
// codes, signatures and passwords.
#include <QByteArray>
#include <QString>

struct GatewayPost {
    QString url;
    QString caFile; // empty: the system's trust store
    int connectTimeoutMs = 90000;
    // The reply must keep coming: no byte for this long ends the exchange.
    int readTimeoutMs = 90000;
    QByteArray contentType = "text/xml; charset=UTF-8";
    bool allowPlainHttp = false;
};

struct GatewayReply {
    bool ok = false;   // a 2xx reply arrived whole
    bool sent = false; // the request left this machine, so the gateway may have acted on it
    long httpStatus = 0;
    QByteArray body;
    QString error; // what went wrong, for the operator
};

GatewayReply PostToGateway(const GatewayPost& post, const QByteArray& body);

// The gateway of this installation from vendrel.conf: [payment] gateway (the base address, the
// path /pay/gateway is added), cafile, connect_timeout_ms, read_timeout_ms. The url is empty when no
// gateway is set.
GatewayPost InstalledGateway();
