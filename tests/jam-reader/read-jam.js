// Prints a JAM message base as JSON, read by the fidonet-jam package:
//   node read-jam.js BASE      (BASE is the path without extension)
'use strict';
const JAM = require('fidonet-jam');

const base = JAM(process.argv[2]);
const fail = (error) => { console.error(String(error)); process.exit(1); };
const options = { defaultEncoding: 'cp437' };

base.readFixedHeaderInfoStruct((error) => {
  if (error) return fail(error);
  base.readAllHeaders((error2, headers) => {
    if (error2) return fail(error2);
    const messages = [];
    const next = (i) => {
      if (i >= headers.length) {
        const h = base.fixedHeader;
        return console.log(JSON.stringify({
          fixed: {
            signature: h.Signature.toString('latin1'), datecreated: h.datecreated,
            modcounter: h.modcounter, activemsgs: h.activemsgs,
            passwordcrc: h.passwordcrc, basemsgnum: h.basemsgnum,
          },
          messages,
        }));
      }
      const header = headers[i];
      const decoded = base.decodeHeader(header, options);
      base.decodeMessage(header, options, (error3, text) => {
        if (error3) return fail(error3);
        messages.push({
          number: header.MessageNumber,
          from: decoded.from, to: decoded.to, subj: decoded.subj, pid: decoded.pid,
          msgid: decoded.msgid, msgidCrc: header.MSGIDcrc,
          kludges: decoded.kludges, timezone: decoded.timezone,
          attribute: header.Attribute, private: (header.Attribute & 4) !== 0,
          dateWritten: header.DateWritten, dateProcessed: header.DateProcessed,
          dateReceived: header.DateReceived,
          toCrc: base.indexStructure[i].ToCRC, crcOfTo: base.crc32(decoded.to || ''),
          text,
        });
        // The package answers synchronously: a fresh stack for each message
        // keeps a base of 100,000 from overflowing it.
        setImmediate(() => next(i + 1));
      });
    };
    next(0);
  });
});
