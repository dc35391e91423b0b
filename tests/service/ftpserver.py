#!/usr/bin/python3
"""A private FTP server for the contract tests: one account over a temporary root folder, on
127.0.0.1 and a free port, which it prints on its first line of output.

  ftpserver.py ROOT USER PASSWORD [--tls CERTDIR] [--drop]

--tls asks for explicit TLS on the control and data connections with a throw-away certificate
written to CERTDIR/cert.pem; --drop closes every data connection after its first block, as a
network that fails during a transfer does."""
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer


class DroppingDTP(DTPHandler):
    def handle_read_event(self):
        DTPHandler.handle_read(self)
        self.close()

    def use_sendfile(self):
        return False

    def initiate_send(self):
        DTPHandler.initiate_send(self)
        self.close()


def certificate(folder):
    from OpenSSL import crypto
    key = crypto.PKey()
    key.generate_key(crypto.TYPE_RSA, 2048)
    cert = crypto.X509()
    cert.get_subject().CN = "127.0.0.1"
    cert.set_serial_number(1)
    cert.gmtime_adj_notBefore(-60)
    cert.gmtime_adj_notAfter(3600)
    cert.set_issuer(cert.get_subject())
    cert.set_pubkey(key)
    cert.add_extensions([crypto.X509Extension(b"subjectAltName", False, b"IP:127.0.0.1"),
                         crypto.X509Extension(b"basicConstraints", True, b"CA:TRUE")])
    cert.sign(key, "sha256")
    path = os.path.join(folder, "cert.pem")
    with open(path, "wb") as f:
        f.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key))
        f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, cert))
    return path


def main():
    root, user, password = sys.argv[1:4]
    rest = sys.argv[4:]
    handler = FTPHandler
    if "--tls" in rest:
        from pyftpdlib.handlers import TLS_FTPHandler
        handler = TLS_FTPHandler
        handler.certfile = certificate(rest[rest.index("--tls") + 1])
        handler.tls_control_required = True
        handler.tls_data_required = True
    if "--drop" in rest:
        handler.dtp_handler = DroppingDTP
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elradfmw")
    handler.authorizer = authorizer
    handler.passive_ports = None
    server = FTPServer(("127.0.0.1", 0), handler)
    print(server.address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
