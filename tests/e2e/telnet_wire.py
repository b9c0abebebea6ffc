"""The client's half of telnet, for the tests and benchmarks that read
the door over a telnet socket."""

IAC, DONT, DO, WONT, WILL, SB, SE, NOP = 255, 254, 253, 252, 251, 250, 240, 241


class TelnetWire:
    """The client's half of telnet: commands out of what the door sends,
    kept apart from what the caller's terminal shows."""

    def __init__(self):
        self.wire = bytearray()     # everything as it came over the socket
        self.commands = []          # (verb, option) and ('SB', bytes)
        self._pending = b''

    def feed(self, data):
        self.wire += data
        data = self._pending + data
        self._pending = b''
        out = bytearray()
        i = 0
        while i < len(data):
            b = data[i]
            if b != IAC:
                out.append(b)
                i += 1
                continue
            if i + 1 >= len(data):
                self._pending = data[i:]
                break
            verb = data[i + 1]
            if verb == IAC:
                out.append(IAC)
                i += 2
            elif verb in (WILL, WONT, DO, DONT):
                if i + 2 >= len(data):
                    self._pending = data[i:]
                    break
                self.commands.append((verb, data[i + 2]))
                i += 3
            elif verb == SB:
                end = data.find(bytes([IAC, SE]), i)
                if end < 0:
                    self._pending = data[i:]
                    break
                self.commands.append(('SB', data[i + 2:end]))
                i = end + 2
            else:
                self.commands.append((verb, None))
                i += 2
        return bytes(out)
