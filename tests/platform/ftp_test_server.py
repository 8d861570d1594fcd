# A loopback FTP server for the tests: one account over a root folder. Prints its port,
# logs every command to a file and ends when its standard input closes (the test ended).
import logging
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

root, user, password, permissions, log = sys.argv[1:6]
logging.basicConfig(filename=log, level=logging.DEBUG)
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm=permissions)
FTPHandler.authorizer = authorizer
FTPHandler.auth_failed_timeout = 0.05  # refusals at once: the tests wait on nothing else
server = FTPServer(("127.0.0.1", 0), FTPHandler)
print(server.address[1], flush=True)
threading.Thread(target=lambda: (sys.stdin.read(), os._exit(0)), daemon=True).start()
server.serve_forever()
