// node build-adt-file.js MESSAGES.json OUT.hl7
// Writes the messages of MESSAGES.json (see adt-messages.js), made with
// hl7-standard, into one file, each segment ended by CR LF.
'use strict';
const fs = require('fs');
const {withHl7Standard} = require('./adt-messages.js');

const adt = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
fs.writeFileSync(process.argv[3], adt.map(m => withHl7Standard(m) + '\r\n').join(''), 'utf8');
