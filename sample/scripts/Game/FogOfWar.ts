// Fog of war over the world map: a grid of cells round the player's home, fogged at the start but
// for the home's surroundings. Troops on the march uncover the cells they pass; the cells uncovered
// in one frame fade out together.
import { Engine, Quorvalin } from 'host';

const M = Quorvalin.MatLib;

const CELL = 2; // world units a side
const CELLS = 100; // cells a side, the home at the centre
const EDGE = 4; // width of the soft edge, world units
const HOME_CLEAR = 22; // world units round the home that are clear from the start
const FADE = 0.8; // seconds an uncovered cell takes to clear

export default class FogOfWar {
  private readonly fog: Quorvalin.MatLib.PlaneFogDynamicMeshFadeOut;
  private readonly setting: Quorvalin.MatLib.PlaneFogSetting;
  private readonly minX: number;
  private readonly minZ: number;
  private pending: number[] = []; // cells cleared this frame: x0, z0, x1, z1, ...
  private uncovered = 0;

  /// Lays the fog over the map inside `world` (x, z, width, depth in world units), seen by `camera`.
  constructor(home: Engine.Vector2, world: Engine.Rect, camera: Engine.Camera) {
    this.minX = home.x - (CELLS * CELL) / 2;
    this.minZ = home.y - (CELLS * CELL) / 2;
    const object = new Engine.SceneObject('Fog of war');
    // The mesh lies one unit over the ground. Shifted back along the camera's line of sight, each
    // fog cell covers the ground cell under it as the tilted camera sees it.
    const f = camera.GetTransform()!.Forward;
    const lift = 1 / -f.y;
    object.GetTransform().Position = new Engine.Vector3(-f.x * lift, 0, -f.z * lift);
    this.fog = object.AddComponent(M.PlaneFogDynamicMeshFadeOut) as Quorvalin.MatLib.PlaneFogDynamicMeshFadeOut;
    const mat = new Engine.Material(Engine.Shader.Find('Effects/FogOfWar'));
    mat.Color = new Engine.Color(0.03, 0.04, 0.08, 0.6);
    this.fog.Mat = mat;
    this.setting = new M.PlaneFogSetting(world, this.minX - world.x, this.minZ - world.y, CELLS, CELLS, CELL, CELL,
                                         EDGE, 0, FADE);
    for (const [x, z] of this.cellsWithin(home.x, home.y, HOME_CLEAR)) this.setting.SetFog(x, z, false);
    if (!this.fog.Init(this.setting)) throw new Error('the fog setting is not valid');
  }

  /// Clears the fogged cells within `radius` of the map point (x, z); they fade out with the others
  /// of this frame at the next `Update`. Returns how many it cleared.
  Uncover(x: number, z: number, radius: number): number {
    let count = 0;
    for (const [cx, cz] of this.cellsWithin(x, z, radius)) {
      if (!this.setting.HasFog(cx, cz) || this.isPending(cx, cz)) continue;
      this.pending.push(cx, cz);
      count += 1;
    }
    return count;
  }

  /// Cells uncovered since the start.
  get Uncovered(): number {
    return this.uncovered;
  }

  /// Called every frame: starts the fade of the cells uncovered since the last call.
  Update(): void {
    if (this.pending.length === 0) return;
    const cells = this.pending;
    this.pending = [];
    this.uncovered += cells.length / 2;
    this.fog.FogFadeOut(cells, 0, FADE);
  }

  private isPending(x: number, z: number): boolean {
    for (let i = 0; i < this.pending.length; i += 2) {
      if (this.pending[i] === x && this.pending[i + 1] === z) return true;
    }
    return false;
  }

  /// The grid cells whose centres lie within `radius` of (x, z).
  private *cellsWithin(x: number, z: number, radius: number): Generator<[number, number]> {
    const gx = (x - this.minX) / CELL;
    const gz = (z - this.minZ) / CELL;
    const r = radius / CELL;
    for (let cz = Math.max(0, Math.floor(gz - r)); cz <= Math.min(CELLS - 1, Math.ceil(gz + r)); cz++) {
      for (let cx = Math.max(0, Math.floor(gx - r)); cx <= Math.min(CELLS - 1, Math.ceil(gx + r)); cx++) {
        if ((cx + 0.5 - gx) ** 2 + (cz + 0.5 - gz) ** 2 <= r * r) yield [cx, cz];
      }
    }
  }
}
