// Fog of war over the sample's scene: a grid of cells that scouts uncover one after another, each
// arrival fading its cells out and playing a short effect where it lands.
import { Engine, Quorvalin } from 'host';

const M = Quorvalin.MatLib;
const SceneEx = Quorvalin.Framework.SceneEx;

const CELLS_X = 16;
const CELLS_Z = 10;
const CELL = 0.5;

/// A ring that grows and fades where a scout arrives; it removes itself when its play ends.
function arrivalEffect(x: number, y: number, material: Engine.Material): void {
  const object = new Engine.SceneObject('arrival');
  object.GetTransform().Position = new Engine.Vector3(x, y, -4);
  const mesh = new Engine.Mesh('ring');
  const vertices: Engine.Vector3[] = [];
  const triangles: number[] = [];
  const sides = 24;
  for (let i = 0; i <= sides; i++) {
    const a = (i / sides) * Math.PI * 2;
    vertices.push(new Engine.Vector3(Math.sin(a) * 0.3, Math.cos(a) * 0.3, 0));
    vertices.push(new Engine.Vector3(Math.sin(a) * 0.4, Math.cos(a) * 0.4, 0));
    if (i < sides) triangles.push(2 * i, 2 * i + 1, 2 * i + 3, 2 * i, 2 * i + 3, 2 * i + 2);
  }
  mesh.Vertices = vertices;
  mesh.Triangles = triangles;
  (object.AddComponent(Engine.MeshFilter) as Engine.MeshFilter).SharedMesh = mesh;
  const renderer = object.AddComponent(Engine.MeshRenderer) as Engine.MeshRenderer;
  renderer.SharedMaterial = material;
  const effect = object.AddComponent(SceneEx.EffectExtended) as Quorvalin.Framework.SceneEx.EffectExtended;
  effect.ListRenderer = [renderer];
  effect.TimeLength = 1.2;
  let t = 0;
  const grow = object.GetTransform().CallRepeating(() => {
    t += Engine.Time.DeltaTime;
    effect.SetScale(1 + t * 1.5);
    effect.Transparency = 1 - t / effect.TimeLength;
  }, 0, 0);
  effect.Play(() => object.GetTransform().StopRoutine(grow), true);
}

export default class FogOfWar {
  private readonly fog: Quorvalin.MatLib.PlaneFogDynamicMeshFadeOut;
  private readonly setting: Quorvalin.MatLib.PlaneFogSetting;
  private readonly ring: Engine.Material;
  private next = 0;

  /// Lays the fog over the rectangle of the camera's view, centred on the origin.
  constructor() {
    const object = new Engine.SceneObject('Fog of war');
    // The fog lies in its object's ground plane; stood up, its z axis runs along the screen's y.
    object.GetTransform().LocalEulerAngles = new Engine.Vector3(-90, 0, 0);
    object.GetTransform().Position = new Engine.Vector3(0, 0, -2);
    object.GetTransform().LocalScale = new Engine.Vector3(CELL, 1, CELL);
    this.fog = object.AddComponent(M.PlaneFogDynamicMeshFadeOut) as Quorvalin.MatLib.PlaneFogDynamicMeshFadeOut;
    const mat = new Engine.Material(Engine.Shader.Find('Effects/FogOfWar'));
    mat.Color = new Engine.Color(0.02, 0.03, 0.06, 0.92);
    this.fog.Mat = mat;
    const width = CELLS_X + 8;
    const height = CELLS_Z + 8;
    this.setting = new M.PlaneFogSetting(new Engine.Rect(-width / 2, -height / 2, width, height), 4, 4, CELLS_X,
                                         CELLS_Z, 1, 1, 2, 0, 1.5);
    if (!this.fog.Init(this.setting)) throw new Error('the fog setting is not valid');
    this.ring = new Engine.Material(Engine.Shader.Find('Effects/Transparent'));
    this.ring.Color = new Engine.Color(1, 0.85, 0.3, 1);
  }

  /// A scout arrives at cell (x, z): the cells around it clear and fade out, and the arrival plays.
  arrive(x: number, z: number): void {
    const cells: number[] = [];
    for (let dz = -1; dz <= 1; dz++) {
      for (let dx = -1; dx <= 1; dx++) {
        const cx = x + dx;
        const cz = z + dz;
        if (cx >= 0 && cx < CELLS_X && cz >= 0 && cz < CELLS_Z && this.setting.HasFog(cx, cz)) cells.push(cx, cz);
      }
    }
    this.fog.FogFadeOut(cells, 0, 1.5);
    const worldX = (x + 0.5 - CELLS_X / 2) * CELL;
    const worldY = (z + 0.5 - CELLS_Z / 2) * CELL;
    arrivalEffect(worldX, worldY, this.ring);
  }

  /// Called every second or so: the next scout of a fixed route arrives; at the route's end the fog closes again.
  step(): void {
    const route = [[3, 3], [5, 4], [7, 5], [9, 5], [11, 6], [12, 4]];
    if (this.next < route.length) {
      const [x, z] = route[this.next];
      this.arrive(x, z);
    } else {
      const all: number[] = [];
      for (let z = 0; z < CELLS_Z; z++) for (let x = 0; x < CELLS_X; x++) if (!this.setting.HasFog(x, z)) all.push(x, z);
      this.fog.RegainFog(all);
      this.next = -1;
    }
    this.next += 1;
  }
}
