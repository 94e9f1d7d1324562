// Prints a one-line JSON summary of a 3DM file as the reference reader sees it: the archive
// version, the application, the model unit, the layers in order, and each object's kind, name,
// layer index and points.
'use strict';
const fs = require('fs');
const rhino3dm = require('rhino3dm');

rhino3dm().then((rhino) => {
  const bytes = new Uint8Array(fs.readFileSync(process.argv[2]));
  const doc = rhino.File3dm.fromByteArray(bytes);
  if (!doc) {
    console.log(JSON.stringify({ error: 'unreadable' }));
    return;
  }
  const layers = [];
  for (let i = 0; i < doc.layers().count; i++) layers.push(doc.layers().get(i).name);
  const objects = [];
  for (let i = 0; i < doc.objects().count; i++) {
    const o = doc.objects().get(i);
    const g = o.geometry();
    const a = o.attributes();
    const type = g instanceof rhino.PolylineCurve ? 'PolylineCurve' : g.constructor.name;
    const entry = { type, name: a.name, layerIndex: a.layerIndex, points: [] };
    if (g instanceof rhino.PolylineCurve) {
      for (let k = 0; k < g.pointCount; k++) entry.points.push(Array.from(g.point(k)));
    }
    objects.push(entry);
  }
  const value = doc.settings().modelUnitSystem.value;
  const unit = Object.keys(rhino.UnitSystem).find((k) => rhino.UnitSystem[k] && rhino.UnitSystem[k].value === value) ?? String(value);
  console.log(JSON.stringify({
    archiveVersion: doc.archiveVersion,
    application: doc.applicationName,
    unit,
    layers,
    objects,
  }));
});
