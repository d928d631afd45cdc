// The sample game: the entry module the host starts. Game.Init runs first, then Game.Start.
import { Engine, Quorvalin } from 'host';
import ServerLink from './ServerLink';
import { showHud } from './Hud';
import { readTable } from './Tables';
import { startBattle } from './Battle';
import { place, polygon } from './Shapes';

let frames = 0;

export default class Game {
  static Init(): void {
    console.log('Game.Init');
  }

  static Start(): void {
    const audio = Quorvalin.Game.Shared.AudioMgr.Instance;
    audio.Init();
    audio.InitBankInfo(`${Engine.Application.DataPath}/res`);
    audio.LoadBankAsync('UI', (ok) => console.log(`sound bank UI ${ok ? 'loaded' : 'failed'}`));
    audio.LoadBankAsync('Battle', (ok) => console.log(`sound bank Battle ${ok ? 'loaded' : 'failed'}`));

    const root = new Engine.SceneObject('Game');
    root.KeepOnSceneLoad = true;

    const eye = new Engine.SceneObject('Main Camera');
    eye.Tag = 'MainCamera';
    eye.GetTransform().Position = new Engine.Vector3(0, 0, -10);
    const camera = eye.AddComponent(Engine.Camera) as Engine.Camera;
    camera.Orthographic = true;
    camera.OrthographicSize = 3;
    camera.BackgroundColor = new Engine.Color(0.08, 0.1, 0.16, 1);

    const opaque = new Engine.Material(Engine.Shader.Find('Unlit/Color'));
    const glass = new Engine.Material(Engine.Shader.Find('Unlit/Transparent'));
    glass.Color = new Engine.Color(1, 1, 1, 0.6);
    // The map objects come from the table MapObject, which packing builds from sample/tables.
    const colour = (c: unknown) => {
      const [r, g, b, a] = c as number[];
      return new Engine.Color(r, g, b, a);
    };
    const objects = readTable('MapObject.db', 'MapObject');
    const placed: Engine.SceneObject[] = [];
    for (const o of objects.values()) {
      const mesh = polygon(o.sides as number, o.radius as number, colour(o.centre), colour(o.rim));
      placed.push(place(o.name as string, mesh, o.material === 'glass' ? glass : opaque, o.x as number, o.y as number));
    }
    console.log(`map objects: ${placed.map((o) => o.Name).join(', ')}`);
    const hexagon = placed[0] ?? root;

    const link = new ServerLink();
    root.GetTransform().CallRepeating(() => {
      frames += 1;
      link.Update();
      hexagon.GetTransform().EulerAngles = new Engine.Vector3(0, 0, frames);
      // The battle that a march's arrival starts, played here once the map stands.
      if (frames === 30) startBattle(new Engine.Vector3(0, -2.3, 0));
      if (frames % 60 === 0) {
        console.log(`frame ${frames}, game time ${Engine.Time.GameTime.toFixed(2)} s`);
        audio.EmitAudio('Play_Click', false);
      }
    }, 0, 0);
    showHud();
    console.log('Game.Start');
  }
}
