// The sample's link to its game server (sample/server.py on loopback): it connects, says hello,
// pings every second and shows the round trip, and reconnects when the link is lost. The game
// runs the same without a server.
import { Engine, Quorvalin } from 'host';

const Net = Quorvalin.Framework.Net;
const HOST = '127.0.0.1';
const PORT = 47301;
const PING_INTERVAL = 1; // seconds of game time

function text(bytes: ArrayBuffer): string {
  return String.fromCharCode(...new Uint8Array(bytes));
}

function bytesOf(message: string): Uint8Array {
  return Uint8Array.from(message, (c) => c.charCodeAt(0));
}

export default class ServerLink {
  private readonly connection: Quorvalin.Framework.Net.NetConnection;
  private nextTry = 0; // game time of the next connect attempt
  private nextPing = 0;
  private pongs = 0;

  constructor() {
    const settings = Quorvalin.Game.AppConfig.Instance.NetConf;
    this.connection = Net.NetConnection.Create(
      (payload) => {
        console.log(`server says: ${text(payload)}`);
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
      this.connection.ConnectTo(HOST, PORT, (ok) => {
        if (!ok) {
          this.retryLater();
          return;
        }
        console.log(`connected to the game server at ${HOST}:${PORT}`);
        this.connection.Send(bytesOf('hello from the sample'), false);
        this.nextPing = Engine.Time.GameTime;
      });
    } else if (status === Net.NetConnection.EStatus.Connected && now >= this.nextPing) {
      this.nextPing = now + PING_INTERVAL;
      this.connection.Ping();
      this.connection.Send(bytesOf(`frame ${Engine.Time.FrameCount}: a longer message that the server answers compressed`), false);
    }
  }

  private retryLater(): void {
    const settings = Quorvalin.Game.AppConfig.Instance.NetConf;
    this.connection.Disconnect();
    this.nextTry = Engine.Time.GameTime + (settings?.ReconnectInterval ?? 5000) / 1000;
  }
}
