// Prints a JSON summary of a 3DM file as the reference reader sees it: the model unit,
// the layers in order, and each object's kind, name, layer index and points.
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
    const entry = { type: g.constructor.name, name: a.name, layerIndex: a.layerIndex, points: [] };
    if (typeof g.pointCount === 'number' && typeof g.point === 'function') {
      for (let k = 0; k < g.pointCount; k++) entry.points.push(Array.from(g.point(k)));
    }
    objects.push(entry);
  }
  const unit = doc.settings().modelUnitSystem;
  console.log(JSON.stringify({ unit: unit && unit.constructor ? String(unit.value ?? unit) : String(unit), layers, objects }));
});
