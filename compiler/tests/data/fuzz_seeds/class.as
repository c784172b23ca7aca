import a.b.*;
class a.B extends C implements I {
  private static var n:Number = 1;
  function get v():Number { return n; }
  function B() { super(); }
}
