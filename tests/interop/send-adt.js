// node send-adt.js PORT MESSAGES.json
// Sends the messages of MESSAGES.json (a list, see adt-messages.js) to an MLLP
// listener on 127.0.0.1:PORT with simple-hl7's client, one after another, and
// prints one line per answer: MSA-1, a tab, MSA-2, a tab, MSA-3. Two kinds of
// entries test the connection itself instead: {"partial": true} sends half a
// frame on a connection of its own and leaves; {"oversized": N} sends a frame
// of N bytes and prints its answer like the others.
'use strict';
const fs = require('fs');
const net = require('net');
const simpleHl7 = require('simple-hl7');
const {withSimpleHl7} = require('./adt-messages.js');

const port = Number(process.argv[2]);
const adt = JSON.parse(fs.readFileSync(process.argv[3], 'utf8'));

function printAck(ack) {
  const msa = ack.getSegment('MSA');
  console.log([1, 2, 3].map(i => msa.getField(i)).join('\t'));
}

function sendMessage(entry) {
  return new Promise((resolve, reject) => {
    const client = simpleHl7.Server.createTcpClient('127.0.0.1', port);
    client.send(withSimpleHl7(entry), (err, ack) => {
      if (err) return reject(err);
      printAck(ack);
      resolve();
    });
  });
}

function sendRaw(bytes, expectAnswer) {
  return new Promise((resolve, reject) => {
    const socket = net.connect({host: '127.0.0.1', port}, () => {
      socket.write(bytes);
      if (!expectAnswer) socket.destroy();
    });
    let answer = Buffer.alloc(0);
    socket.on('data', data => {
      answer = Buffer.concat([answer, data]);
      if (answer.slice(-2).toString('latin1') === '\x1c\r') {
        printAck(new simpleHl7.Parser({segmentSeperator: '\r'})
                     .parse(answer.slice(1, -2).toString('utf8')));
        socket.destroy();
        resolve();
      }
    });
    socket.on('error', reject);
    if (!expectAnswer) socket.on('close', resolve);
  });
}

async function main() {
  for (const entry of adt) {
    if (entry.partial) {
      await sendRaw(Buffer.from('\x0bMSH|^~\\&|HIS|HOSPITAL|KELVARO|WARD|||ADT^A01|HALF|P|2.5\rPID|||'),
                    false);
    } else if (entry.parallel) {
      await Promise.all(entry.parallel.map(sendMessage));
    } else if (entry.oversized) {
      const head = 'MSH|^~\\&|HIS|HOSPITAL|KELVARO|WARD|||ADT^A01|BIG|P|2.5\rNTE|1||';
      await sendRaw(Buffer.concat([Buffer.from('\x0b' + head), Buffer.alloc(entry.oversized, 'x'),
                                   Buffer.from('\x1c\r')]),
                    true);
    } else {
      await sendMessage(entry);
    }
  }
}

main().catch(err => {
  console.error(err.message || err);
  process.exit(1);
});
