// ADT messages made by HL7 libraries that are not the program's own, from a
// plain description: { event, control, serial, family, given, sex, birth,
// section, bed, admitted, discharged } (times as HL7 date-times).
'use strict';
const simpleHl7 = require('simple-hl7');
const Hl7Standard = require('hl7-standard');

const sender = ['HIS', 'HOSPITAL', 'KELVARO', 'WARD'];

function sendTime() {
  return new Date().toISOString().replace(/[-:T]/g, '').slice(0, 14);
}

// simple-hl7: a Message with MSH, EVN, PID and PV1.
function withSimpleHl7(m) {
  const msg = new simpleHl7.Message(...sender, sendTime(), '', ['ADT', m.event], m.control, 'P',
                                    '2.5', '', '', '', '', '', 'UNICODE UTF-8');
  msg.addSegment('EVN', m.event, sendTime());
  msg.addSegment('PID', '', '', [m.serial], '', [m.family || '', m.given || ''], '',
                 m.birth || '', m.sex || '');
  const pv1 = [];
  pv1[0] = '1';
  pv1[1] = 'I';
  pv1[2] = [m.section || '', '', m.bed || ''];
  pv1[18] = m.serial;
  pv1[43] = m.admitted || '';
  pv1[44] = m.discharged || '';
  for (let i = 0; i < pv1.length; ++i)
    if (pv1[i] === undefined) pv1[i] = '';
  msg.addSegment('PV1', ...pv1);
  return msg;
}

// hl7-standard: the same message, built field by field, as text.
function withHl7Standard(m) {
  const hl7 = new Hl7Standard();
  hl7.createSegment('MSH');
  hl7.set('MSH', {
    'MSH.2': '^~\\&', 'MSH.3': sender[0], 'MSH.4': sender[1], 'MSH.5': sender[2],
    'MSH.6': sender[3], 'MSH.7': sendTime(), 'MSH.8': '',
    'MSH.9': {'MSH.9.1': 'ADT', 'MSH.9.2': m.event}, 'MSH.10': m.control, 'MSH.11': 'P',
    'MSH.12': '2.5', 'MSH.13': '', 'MSH.14': '', 'MSH.15': '', 'MSH.16': '', 'MSH.17': '',
    'MSH.18': 'UNICODE UTF-8',
  });
  hl7.createSegment('EVN');
  hl7.set('EVN.1', m.event);
  hl7.createSegment('PID');
  hl7.set('PID.3', {'PID.3.1': m.serial});
  hl7.set('PID.5', {'PID.5.1': m.family || '', 'PID.5.2': m.given || ''});
  hl7.set('PID.7', m.birth || '');
  hl7.set('PID.8', m.sex || '');
  hl7.createSegment('PV1');
  hl7.set('PV1.1', '1');
  hl7.set('PV1.2', 'I');
  hl7.set('PV1.3', {'PV1.3.1': m.section || '', 'PV1.3.2': '', 'PV1.3.3': m.bed || ''});
  hl7.set('PV1.19', m.serial);
  hl7.set('PV1.44', m.admitted || '');
  hl7.set('PV1.45', m.discharged || '');
  return hl7.build();
}

module.exports = {withSimpleHl7, withHl7Standard};
