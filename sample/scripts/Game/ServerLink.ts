// The sample's link to its game server (sample/server.py on loopback): it connects, says hello,
// pings every second and shows the round trip, and reconnects when the link is lost. The server
// sets the map's clock and orders marches (docs/formats/game-server.md). The game runs the same
// without a server.
import { Engine, Platform, Quorvalin } from 'host';

const Net = Quorvalin.Framework.Net;
const PING_INTERVAL = 1; // seconds of game time

/// A march the server ordered: from and to are map points (world x, z), start a server time in
/// seconds, speed in world units per second.
export interface MarchOrder {
  id: number;
  from: Engine.Vector2;
  to: Engine.Vector2;
  start: number;
  speed: number;
}

/// The server's address: the platform's host ("HOST:PORT") when it names one, else the sample's own.
function serverAddress(): [string, number] {
  const named = /^(.+):(\d{1,5})$/.exec(Platform.getHostF() ?? '');
  const port = named ? Number(named[2]) : 0;
  return named && port > 0 && port < 65536 ? [named[1], port] : ['127.0.0.1', 47301];
}

/// "march ID FROM_X FROM_Z TO_X TO_Z START SPEED", or null when the text is not a whole, sound order
/// (an ID from 1 to 2^31 - 1, a speed above 0).
export function parseMarch(message: string): MarchOrder | null {
  const words = message.split(' ');
  if (words.length !== 8 || words[0] !== 'march') return null;
  const [id, fx, fz, tx, tz, start, speed] = words.slice(1).map(Number);
  if (![fx, fz, tx, tz, start, speed].every(Number.isFinite) || speed <= 0) return null;
  if (!Number.isInteger(id) || id < 1 || id >= 2 ** 31) return null;
  return { id, from: new Engine.Vector2(fx, fz), to: new Engine.Vector2(tx, tz), start, speed };
}

function text(bytes: ArrayBuffer): string {
  return String.fromCharCode(...new Uint8Array(bytes));
}

function bytesOf(message: string): Uint8Array {
  return Uint8Array.from(message, (c) => c.charCodeAt(0));
}

export default class ServerLink {
  private readonly connection: Quorvalin.Framework.Net.NetConnection;
  private readonly address = serverAddress();
  private nextTry = 0; // game time of the next connect attempt
  private nextPing = 0;
  private pongs = 0;

  /// `onMarch` receives each march the server orders.
  constructor(private readonly onMarch: (order: MarchOrder) => void) {
    const settings = Quorvalin.Game.AppConfig.Instance.NetConf;
    this.connection = Net.NetConnection.Create(
      (payload) => {
        this.receive(text(payload));
        return 0;
      },
      false,
      (isPing) => {
        if (isPing) {
          this.connection.Pong();
        } else if (++this.pongs % 5 === 1) {
          console.log(`ping ${this.connection.PingValue.toFixed(1)} ms`);
        }
        return 0;
      },
      settings?.MaxReceivePackageNumOneFrame ?? 1000,
      settings?.ConnectTimeout ?? 3000,
    )!;
    this.connection.OnConnectLose = () => {
      console.log('lost the game server; reconnecting');
      this.retryLater();
    };
  }

  /// Called every frame.
  Update(): void {
    const now = Engine.Time.GameTime;
    const status = this.connection.Status;
    if (status === Net.NetConnection.EStatus.Disconnected && now >= this.nextTry) {
      this.nextTry = Number.POSITIVE_INFINITY; // until the attempt ends
      const [host, port] = this.address;
      this.connection.ConnectTo(host, port, (ok) => {
        if (!ok) {
          this.retryLater();
          return;
        }
        console.log(`connected to the game server at ${host}:${port}`);
        this.connection.Send(bytesOf('hello from the sample'), false);
        this.nextPing = Engine.Time.GameTime;
      });
    } else if (status === Net.NetConnection.EStatus.Connected && now >= this.nextPing) {
      this.nextPing = now + PING_INTERVAL;
      this.connection.Ping();
      this.connection.Send(bytesOf(`frame ${Engine.Time.FrameCount}: a longer message that the server answers compressed`), false);
    }
  }

  private receive(message: string): void {
    if (message.startsWith('time ')) {
      const now = Number(message.slice(5));
      if (Number.isFinite(now)) Quorvalin.SlgTerrain.ServerTimeGetter.instance?.SyncTime(now);
      else console.log(`server says: ${message}: not a time`);
    } else if (message.startsWith('march ')) {
      const order = parseMarch(message);
      if (order) this.onMarch(order);
      else console.log(`server says: ${message}: not a march order`);
    } else {
      console.log(`server says: ${message}`);
    }
  }

  private retryLater(): void {
    const settings = Quorvalin.Game.AppConfig.Instance.NetConf;
    this.connection.Disconnect();
    this.nextTry = Engine.Time.GameTime + (settings?.ReconnectInterval ?? 5000) / 1000;
  }
}
