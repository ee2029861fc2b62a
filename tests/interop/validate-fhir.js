// node validate-fhir.js BUNDLE.json
// Validates a FHIR R4 Bundle of vital signs. The `fhir` package checks every
// resource against the R4 structure definitions: property names, types,
// cardinalities and codes of required value sets. It does not check date-time
// formats, invariants or profiles, so the vital-signs profile's own rules are
// checked here: category, LOINC code and UCUM unit per kind, a value or a
// data-absent reason, effective times precise to the day, and references that
// resolve inside the Bundle. Prints every problem; exits 1 when there is one.
'use strict';
const fs = require('fs');
const {Fhir} = require('fhir');

const bundle = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
const problems = [];

const result = new Fhir().validate(bundle, {errorOnUnexpected: true});
for (const m of result.messages)
  if (m.severity === 'error') problems.push(`${m.location}: ${m.message}`);

// FHIR's dateTime, to the day at least (vs-1).
const dateTime = /^\d{4}-\d{2}-\d{2}(T\d{2}:\d{2}:\d{2}(\.\d+)?(Z|[+-]\d{2}:\d{2}))?$/;
const profiles = {
  'http://hl7.org/fhir/StructureDefinition/bodytemp': {code: '8310-5', unit: 'Cel'},
  'http://hl7.org/fhir/StructureDefinition/heartrate': {code: '8867-4', unit: '/min'},
  'http://hl7.org/fhir/StructureDefinition/resprate': {code: '9279-1', unit: '/min'},
  'http://hl7.org/fhir/StructureDefinition/bodyweight': {code: '29463-7', unit: 'kg'},
  'http://hl7.org/fhir/StructureDefinition/bp': {code: '85354-9', unit: 'mm[Hg]',
                                                 components: ['8480-6', '8462-4']},
  'http://hl7.org/fhir/StructureDefinition/oxygensat': {code: '2708-6', unit: '%'},
};
// The early warning items beyond the vital-signs profiles, by LOINC code: the
// category they must carry and their UCUM unit (none: a coded value).
const unprofiled = {
  '3151-8': {category: 'vital-signs', unit: 'L/min'},
  '72514-3': {category: 'survey', unit: '{score}'},
  '67775-7': {category: 'exam'},
};
const snomedResponsiveness = ['248234008', '286933003', '300202002', '450847001', '422768004'];

function hasLoinc(concept, code) {
  return (concept.coding || []).some(c => c.system === 'http://loinc.org' && c.code === code);
}

function checkValue(where, holder, unit) {
  const q = holder.valueQuantity;
  if (!q === !holder.dataAbsentReason)
    problems.push(`${where}: needs a value or a data-absent reason, not both`);
  if (q && (q.system !== 'http://unitsofmeasure.org' || q.code !== unit ||
            typeof q.value !== 'number'))
    problems.push(`${where}: value must be a number in UCUM ${unit}`);
}

function hasCategory(o, code) {
  return (o.category || []).some(c => (c.coding || []).some(
      x => x.system === 'http://terminology.hl7.org/CodeSystem/observation-category' &&
           x.code === code));
}

function checkUnprofiled(where, o) {
  const code = Object.keys(unprofiled).find(c => hasLoinc(o.code, c));
  if (!code) return problems.push(`${where}: no vital-signs profile`);
  const kind = unprofiled[code];
  if (o.status !== 'final') problems.push(`${where}: status is not final`);
  if (!hasCategory(o, kind.category)) problems.push(`${where}: category ${kind.category} missing`);
  if (!dateTime.test(o.effectiveDateTime || ''))
    problems.push(`${where}: effective time is not a dateTime to the day`);
  if (kind.unit) return checkValue(where, o, kind.unit);
  const v = o.valueCodeableConcept;
  if (!v || !v.text) return problems.push(`${where}: a coded value with its text is needed`);
  for (const c of v.coding || [])
    if (c.system !== 'http://snomed.info/sct' || !snomedResponsiveness.includes(c.code))
      problems.push(`${where}: ${c.code} is no SNOMED CT finding of responsiveness`);
}

function checkObservation(where, o) {
  const profile = profiles[(o.meta && o.meta.profile || [])[0]];
  if (!profile) return checkUnprofiled(where, o);
  if (o.status !== 'final') problems.push(`${where}: status is not final`);
  if (!hasCategory(o, 'vital-signs')) problems.push(`${where}: category vital-signs missing`);
  if (!hasLoinc(o.code, profile.code)) problems.push(`${where}: LOINC ${profile.code} missing`);
  const times = o.effectivePeriod ? [o.effectivePeriod.start, o.effectivePeriod.end]
                                  : [o.effectiveDateTime];
  if (!times.every(t => dateTime.test(t || '')))
    problems.push(`${where}: effective time ${times} is not a dateTime to the day`);
  if (!profile.components) return checkValue(where, o, profile.unit);
  for (const code of profile.components) {
    const c = (o.component || []).find(x => hasLoinc(x.code, code));
    if (!c) problems.push(`${where}: component ${code} missing`);
    else checkValue(`${where}.component ${code}`, c, profile.unit);
  }
}

const urls = new Set((bundle.entry || []).map(e => e.fullUrl));
if (bundle.type !== 'transaction') problems.push('Bundle.type is not transaction');
(bundle.entry || []).forEach((e, i) => {
  const where = `Bundle.entry[${i}]`;
  if (!/^urn:uuid:[0-9a-f-]{36}$/.test(e.fullUrl || '')) problems.push(`${where}: fullUrl`);
  if (!e.request || e.request.method !== 'POST' || e.request.url !== e.resource.resourceType)
    problems.push(`${where}: request`);
  for (const field of ['subject', 'encounter'])
    if (e.resource[field] && !urls.has(e.resource[field].reference))
      problems.push(`${where}: ${field} does not resolve in the Bundle`);
  if (e.resource.resourceType === 'Observation') checkObservation(where, e.resource);
});

for (const p of problems) console.log(p);
console.log(`${bundle.entry ? bundle.entry.length : 0} entries, ${problems.length} problems`);
process.exit(problems.length ? 1 : 0);
