// Compiled against host.d.ts by the tests: the declarations must hold together for a game's scripts.
import { Engine, pb } from 'host';

const a = new Engine.Vector3(1, 2, 3);
const b: Engine.Vector3 = Engine.Vector3.Add(a, { x: 1, y: 1, z: 1 });
const length: number = b.magnitude;
const q = Engine.Quaternion.Euler(0, 90, 0);
const turned: Engine.Vector3 = q.Rotate(Engine.Vector3.Forward());
const text: string = String(length + turned.x) + a.ToString('F1');

const skill = new pb.SkillData({ ID: 3, BaseData: { Name: 'x', TriggerSkillArr: [1] } });
skill.BaseData?.ScenePos.push(1.5);
skill.IDSpecified = false;
const payload: ArrayBuffer = skill.Encode();
const back: pb.SkillData = pb.SkillData.Decode(new Uint8Array(payload));
const id: number | null = back.ShouldSerializeID() ? back.ID : null;
const guard = new pb.GuardInfo();
guard.EventType = pb.EGuardEventType.RUN_BEHAVIOR;
const attribute = new pb.TAttribute();
attribute.Value = 3;
const value: bigint = attribute.Value + 1n;
export default { text, id, value };
