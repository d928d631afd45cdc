// Compiled against host.d.ts by the tests: the declarations must hold together for a game's scripts.
import { Engine } from 'host';

const a = new Engine.Vector3(1, 2, 3);
const b: Engine.Vector3 = Engine.Vector3.Add(a, { x: 1, y: 1, z: 1 });
const length: number = b.magnitude;
const q = Engine.Quaternion.Euler(0, 90, 0);
const turned: Engine.Vector3 = q.Rotate(Engine.Vector3.Forward());
const text: string = String(length + turned.x) + a.ToString('F1');
export default { text };
