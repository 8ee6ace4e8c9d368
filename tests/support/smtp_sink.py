"""A real SMTP server on loopback for the tests: every message it receives is parsed with
Python's own e-mail package and written to the folder as N.json (envelope, headers, decoded
parts). It accepts AUTH LOGIN with any password, also without TLS, and records the login.

Run with Debian's python3: smtp_sink.py PORT FOLDER. Prints "ready" once it listens and stops
when its standard input closes."""

import email
import json
import os
import sys
from email import policy

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class Handler:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        message = email.message_from_bytes(envelope.content, policy=policy.default)
        parts = []
        for part in message.walk() if message.is_multipart() else [message]:
            if part.is_multipart():
                continue
            payload = part.get_payload(decode=True) or b""
            text = part.get_content_maintype() == "text"
            parts.append({
                "content_type": part.get_content_type(),
                "disposition": part.get_content_disposition(),
                "content_id": part.get("Content-ID"),
                "filename": part.get_filename(),
                "text": payload.decode("utf-8", "replace") if text else None,
                "size": len(payload),
                "jpeg": payload[:3] == b"\xff\xd8\xff",
            })
        auth = session.auth_data
        summary = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "helo": session.host_name,
            "login": auth.login.decode() if isinstance(auth, LoginPassword) else None,
            "content_type": message.get_content_type(),
            "headers": [[name, str(value)] for name, value in message.items()],
            "header_lines": envelope.original_content.split(b"\r\n\r\n")[0]
            .decode("latin-1")
            .split("\r\n"),
            "parts": parts,
        }
        name = os.path.join(self.folder, str(self.count))
        with open(name + ".tmp", "w", encoding="utf-8") as out:
            json.dump(summary, out)
        os.rename(name + ".tmp", name + ".json")
        return "250 OK"


def accept_any(server, session, envelope, mechanism, auth_data):
    return AuthResult(success=True, auth_data=auth_data)


def main():
    port, folder = int(sys.argv[1]), sys.argv[2]
    controller = Controller(Handler(folder), hostname="127.0.0.1", port=port,
                            authenticator=accept_any, auth_require_tls=False)
    controller.start()
    print("ready", flush=True)
    sys.stdin.read()
    controller.stop()


if __name__ == "__main__":
    main()
