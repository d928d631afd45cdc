// The sample game: the entry module the host starts. Game.Init runs first, then Game.Start.
import { Engine } from 'host';

let frames = 0;

export default class Game {
  static Init(): void {
    console.log('Game.Init');
  }

  static Start(): void {
    const root = new Engine.SceneObject('Game');
    root.KeepOnSceneLoad = true;
    root.GetTransform().CallRepeating(() => {
      frames += 1;
      if (frames % 60 === 0) console.log(`frame ${frames}, game time ${Engine.Time.GameTime.toFixed(2)} s`);
    }, 0, 0);
    console.log('Game.Start');
  }
}
